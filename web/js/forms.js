// The forms of settings: their buttons, their checks and their saving. page.js loads it for a page that has any.
import { checkFields, checkWhileTyping, fieldsOf, fieldsToPost, isChanged, offerToRemove, pairOf, settle, valueOf } from './fields.js';
import { hooksOf, markUnsaved, render, submit } from './page.js';
import { $, $$, button, el, notify, t } from './ui.js';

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

/** Each cell of a table of fields carries its heading, which names its field and is shown beside it on a phone. */
function labelCells(table) {
  for (const row of $$('tbody tr', table)) {
    for (const cell of $$('td', row)) {
      cell.dataset.label = table.tHead.rows[0].cells[cell.cellIndex].textContent;
      for (const field of fieldsOf(cell)) field.ariaLabel ??= `${cell.dataset.label} ${$('th', row)?.textContent ?? ''}`.trim();
    }
  }
}

export function setUpSettingsForm(form) {
  const undo = button('Undo changes', () => {
    fieldsOf(form).forEach(settle);
    render();
  });
  form.append(el('div', { className: 'actions save' }, undo, el('button', { className: 'primary' }, t('Save'))));
  form.autocomplete = 'off';
  $$('table:has(thead)', form).forEach(labelCells);
  $$('[type=password][name]:not([data-keep])', form).forEach(offerToRemove);
  checkWhileTyping(form);
  form.addEventListener('input', markUnsaved);
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    save(form);
  });
}
