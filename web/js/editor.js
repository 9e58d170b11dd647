// A dialog to edit one record of a list in. Pages load it with the first edit, where most views of a list make none.
import { checkFields, checkWhileTyping, fieldsOf, showValue, valueOf } from './fields.js';
import { $, busy, button, el, t } from './ui.js';

/**
 * Makes an editor of a <dialog> that holds a heading and a <form>. Returns open(title, record, save): the fields show
 * `record` by name, and save(record) gets what they hold and resolves to an outcome. A failure keeps the dialog open.
 */
export function setUpEditor(dialog) {
  const form = $('form', dialog);
  const confirm = el('button', { className: 'primary' }, t('Save'));
  form.append(el('div', { className: 'actions' }, button('Cancel', () => dialog.close()), confirm));
  form.autocomplete = 'off';
  checkWhileTyping(form);

  return (title, record, save) => {
    dialog.ariaLabel = $('h2', dialog).textContent = title;
    for (const field of fieldsOf(form)) showValue(field, String(record[field.name] ?? field.options?.[0]?.value ?? ''));
    form.onsubmit = async (event) => {
      event.preventDefault();
      const fields = fieldsOf(form);
      const edited = { ...record, ...Object.fromEntries(fields.map((field) => [field.name, valueOf(field)])) };
      if (checkFields(form, fields) && (await busy(() => save(edited), confirm))?.ok) dialog.close();
    };
    dialog.showModal();
  };
}
