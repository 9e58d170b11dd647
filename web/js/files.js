// Uploads and exports. A template that has any loads this script.
import { ownHeaders, parseReply } from './device.js';
import { checkFields, checkWhileTyping } from './fields.js';
import { fragment, transact } from './page.js';
import { $, $$, ask, busy, el, notify, showProgress, t } from './ui.js';

const MAX_BYTES = 80 * 1024 * 1024 - 4096;
// Of any upload, by its result.
const REFUSALS = {
  [-27]: 'This file is too large for the door station. Nothing was changed.',
  [-28]: 'The door station has no room for this file. Nothing was changed.',
};

/** Posts `parameters` as the first part and the file as the second. Resolves to the reply's values. */
export function sendFile(address, parameters, file, onProgress) {
  const body = new FormData();
  body.append('parameters', parameters);
  body.append('file', file);
  return new Promise((resolve, reject) => {
    const request = new XMLHttpRequest();
    request.upload.onprogress = ({ loaded, total }) => onProgress(loaded < total ? loaded / total : undefined);
    request.onloadend = () =>
      request.status === 200 ? resolve(parseReply(request.responseText)) : reject(new Error(`HTTP ${request.status}`));
    request.open('POST', address);
    for (const [name, value] of Object.entries(ownHeaders())) request.setRequestHeader(name, value);
    request.send(body);
  });
}

/** Uploads a file as one of the page's kinds. The outcome is that of `transact`. */
export const upload = (kind, file) =>
  transact(async (address) => {
    const progress = showProgress(t('Uploading {0}…', file.name));
    try {
      return await sendFile(address, `&Operation=Upload&DestUpFile=${kind}&`, file, progress.update);
    } finally {
      progress.close();
    }
  }, { success: 'The file was uploaded.', refusals: REFUSALS });

/** The file chosen in a form, or null when the field has been marked as wrong. */
export function chosenFile(form) {
  const input = $('[type=file]', form);
  const [file] = input.files;
  const extensions = input.accept.split(',').filter(Boolean);
  const limit = Number(input.dataset.maxBytes ?? MAX_BYTES);
  const wrongFile = input.dataset.wrongFile ?? 'Choose a file that ends in {0}.';
  let error = '';
  if (!file) error = t('Choose a file first.');
  else if (extensions.length && !extensions.some((each) => file.name.toLowerCase().endsWith(each))) error = t(wrongFile, extensions.join(', '));
  else if (file.size > limit) error = t('This file is too large: {0} KiB at most.', Math.floor(limit / 1024));
  return checkFields(form, [], { [input.name]: error }) ? file : null;
}

/** Has the device make a file, whose link the fragment gives under `key`, and downloads it. A failure is told in the
 * words of `failure`, or in those that `failure(reply)` gives. */
export async function download(name, key, { control, failure = 'The export failed.' } = {}) {
  const reply = await busy(() => fragment(name), control);
  if (!reply) return;
  if (!reply[key]) return notify(typeof failure === 'function' ? failure(reply) : t(failure), false);
  el('a', { href: reply[key], download: '' }).click();
  notify(t('Downloading {0}.', reply[key].split('/').pop()));
}

for (const form of $$('form[data-upload]')) {
  checkWhileTyping(form);
  form.addEventListener('submit', async (event) => {
    event.preventDefault();
    const file = chosenFile(form);
    if (!file || (form.dataset.confirm && !(await ask(t(form.dataset.confirm))))) return;
    const outcome = await upload(form.dataset.upload, file);
    if (outcome.ok) form.reset();
    form.dispatchEvent(new CustomEvent('uploaded', { detail: { ...outcome, file } }));
  });
}

for (const control of $$('[data-export]')) {
  control.onclick = () => download(control.dataset.export, control.dataset.key, { control, failure: control.dataset.failure });
}
