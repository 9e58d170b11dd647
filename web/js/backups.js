// What the pages with configuration backups share: why an export failed, and a restore followed through its reboot.
import { download } from './files.js';
import { awaitRestart } from './restart.js';
import { $, $$, el, t } from './ui.js';

/** The words that a template of the page has for the code that a fragment gave under `key`, links and all, or null. */
function wordsFor(key, code) {
  const words = $$(`template[data-result="${key}"]`).map(({ content }) => $(`[data-code="${Number(code)}"]`, content)).find(Boolean);
  return words ? el('span', {}, ...[...words.childNodes].map((node) => node.cloneNode(true))) : null;
}

// An export with data-reason="Code_Div" tells a failure in the words for that code first.
for (const control of $$('[data-export][data-reason]')) {
  const { export: name, key, reason, failure = 'The export failed.' } = control.dataset;
  control.onclick = () => download(name, key, { control, failure: (reply) => wordsFor(reason, reply[reason]) ?? t(failure) });
}

/** After an upload of `form` for which `restores({ ok, result, file })` holds, follows the door station through the reboot that takes up the backup, to the log-in page. */
export function followRestore(form, restores) {
  form.addEventListener('uploaded', ({ detail }) => restores(detail) &&
    awaitRestart(t('Restoring the configuration. The door station reboots…'), t('The configuration of {0} was restored.', detail.file.name)));
}
