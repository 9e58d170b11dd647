// The forms of settings: their buttons, their checks and their saving. page.js loads it for a page that has any.
import { checkFields, checkWhileTyping, fieldsOf, isChanged, markChanged, settle, valueOf } from './fields.js';
import { hooksOf, markUnsaved, render, submit } from './page.js';
import { $, $$, button, el, notify, t } from './ui.js';

/** The changed fields and those that go with them, in the order of the document. None when nothing has changed. */
function fieldsToPost(form) {
  const fields = fieldsOf(form);
  const changed = fields.filter((field) => isChanged(field) || field.validity.badInput);
  const groups = new Set(changed.map((field) => field.dataset.together).filter(Boolean));
  if (!changed.length) return [];
  return fields.filter((field) => changed.includes(field) || 'always' in field.dataset || groups.has(field.dataset.together));
}

const base64 = (text) => btoa(String.fromCharCode(...new TextEncoder().encode(text)));
const pairOf = (field) => [`c${field.name}`, 'base64' in field.dataset ? base64(valueOf(field)) : valueOf(field)];

/** A stored secret is never shown, so an empty field means "unchanged", and emptying the secret takes a button. */
function offerToRemove(field) {
  field.autocomplete = 'new-password';
  const remove = button('Remove', () => {
    field.value = '';
    field.placeholder = t('Will be removed');
    markChanged(field);
    field.dispatchEvent(new Event('input', { bubbles: true }));
  }, 'link');
  const label = field.closest('label');
  if (label) label.after(el('p', { className: 'under' }, remove));
  else field.after(remove);
}

async function save(form) {
  const { check, prepare, done } = hooksOf(form);
  const fields = fieldsToPost(form);
  if (!fields.length) return notify(t('Nothing has changed.'));
  if (!checkFields(form, fields, check?.())) return;

  let pairs = fields.map(pairOf);
  if (fields.some((field) => 'reboot' in field.dataset && isChanged(field))) pairs.push(['NeedReboot', '1']);
  if (prepare && !(pairs = await prepare(pairs))) return;

  const posted = fields.map(valueOf);
  const saved = () => fields.filter((field, i) => valueOf(field) === posted[i]);
  const outcome = await submit(pairs, { saved, control: $('.save .primary', form) });
  await done?.(outcome);
}

// Few pages have tables of fields, and what labels their cells comes only to those.
const tables = $$('form[data-settings] table:has(thead)');
if (tables.length) tables.forEach((await import('./fieldTables.js')).labelCells);

export function setUpSettingsForm(form) {
  const undo = button('Undo changes', () => {
    fieldsOf(form).forEach(settle);
    render();
  });
  form.append(el('div', { className: 'actions save' }, undo, el('button', { className: 'primary' }, t('Save'))));
  form.autocomplete = 'off';
  $$('[type=password][name]:not([data-keep])', form).forEach(offerToRemove);
  checkWhileTyping(form);
  form.addEventListener('input', markUnsaved);
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    save(form);
  });
}
