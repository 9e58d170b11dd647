// Form fields: showing stored values, checking typed ones, and telling what has changed. The attributes that a template
// can give a field are listed in docs/pages.md.
import { unescapeText } from './device.js';
import { $, $$, clearNotice, el, t } from './ui.js';

const MAX_BYTES = 511;
const OCTET = '(25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d)';
/** A name of 253 characters at most, in labels of 63 at most; a port after it does not count. */
const isHostName = (text) => {
  const parts = text.split(':');
  const name = text.startsWith('[') ? text.slice(0, text.indexOf(']')) : parts.length === 2 ? parts[0] : text;
  return /^[\w.:[\]-]+$/.test(text) && name.length <= 253 && name.split('.').every((label) => label.length <= 63);
};
const CHECKS = {
  ipv4: [new RegExp(`^(${OCTET}\\.){3}${OCTET}$`), 'Enter an IP address such as 192.168.1.20.'],
  host: [{ test: isHostName }, 'Enter a host name or an IP address.'],
  url: [/^[a-z][a-z\d+.-]*:\/\/\S/i, 'Enter a whole URL, such as http://192.168.1.20/path.'],
  digits: [/^\d+$/, 'Use digits only.'],
};

/** What each field held when it last agreed with the device. */
const unchanged = new WeakMap();

export const fieldsOf = (form) => $$(':is(input, select, textarea)[name]:not([type=file])', form);

export const valueOf = (field) => (field.type !== 'checkbox' ? field.value : field.checked ? '1' : '0');

export const isChanged = (field) => unchanged.has(field) && unchanged.get(field) !== valueOf(field);

/** Takes what a field holds now as what the device has. */
export const settle = (field) => unchanged.set(field, valueOf(field));

/** Counts a field as changed, whatever it holds. */
export const markChanged = (field) => unchanged.set(field, null);

/** Shows a value. One that a select has no choice for gets a choice, so that it is kept. */
export function showValue(field, value) {
  if (field.type === 'checkbox') {
    field.checked = value !== '' && value !== '0';
  } else {
    if (field.options && ![...field.options].some((option) => option.value === value)) {
      field.add(new Option(value === '' ? t('Not set') : t('Other ({0})', value), value));
    }
    field.value = value;
  }
  if (field.type === 'password' && field.closest('[data-settings]')) field.placeholder = t('Unchanged');
  showError(field, '');
  settle(field);
}

/** Shows the page's values in a form, except where something has been typed. */
export function fillForm(form, values) {
  for (const field of fieldsOf(form)) {
    const value = String(values[field.name] ?? '');
    if (!isChanged(field)) showValue(field, 'escaped' in field.dataset ? unescapeText(value) : value);
  }
}

/** With "" takes the error away. */
export function showError(field, text) {
  if (field.nextElementSibling?.matches('.error')) field.nextElementSibling.remove();
  field.ariaInvalid = text ? 'true' : null;
  if (text) field.after(el('small', { className: 'error', role: 'alert' }, text));
}

function errorOf(field) {
  if (!field.checkValidity()) return (field.validity.patternMismatch && field.title) || field.validationMessage;
  const limit = field.maxLength > 0 ? field.maxLength : MAX_BYTES;
  if (field.type !== 'file' && new TextEncoder().encode(field.value).length > limit) return t('This is too long: {0} bytes at most.', limit);
  const [pattern, text] = CHECKS[field.dataset.check] ?? [];
  return field.value && pattern && !pattern.test(field.value) ? t(text) : '';
}

/** Marks the fields that are wrong, and goes to the first. `more` may give further errors, by field name. */
export function checkFields(form, fields, more = {}) {
  clearNotice();
  for (const field of $$('input, select, textarea', form)) {
    showError(field, (fields.includes(field) && errorOf(field)) || more[field.name] || '');
  }
  const wrong = $('[aria-invalid]', form);
  wrong?.closest('details')?.setAttribute('open', '');
  wrong?.focus();
  return !wrong;
}

export function checkWhileTyping(form) {
  form.noValidate = true;
  form.addEventListener('input', ({ target }) => target.ariaInvalid && showError(target, errorOf(target)));
}
