import { PATH, addressOf, cellsOf, escapeText, request, setCookie } from '../device.js';
import { checkFields, checkWhileTyping, fieldsOf } from '../fields.js';
import { md5 } from '../md5.js';
import { leave, values } from '../page.js';
import { $, busy, setOptions, t } from '../ui.js';

const REFUSALS = {
  '-1': 'Wrong user name or password.',
  '-2': 'Too many failed attempts. Wait three minutes without trying, then log in again.',
};

const form = $('#login');
const { user, password } = form.elements;
const refusal = $('#refusal');

async function logIn() {
  setCookie('UserName', escapeText(user.value));
  setCookie('Password', password.value && md5(password.value));
  setCookie('LogOutCookieFlag');
  const answer = request(addressOf('id=8'), [['Operation', 'CreateSession']]);
  const reply = await answer.catch(() => ({})).finally(() => ['UserName', 'Password'].forEach((name) => setCookie(name)));

  if (reply.SessionIdNow) {
    setCookie('SessionId', reply.SessionIdNow);
    // This page stands at the address of the one that was asked for, unless it was asked for itself.
    return leave(['id=8', 'id=1&id=8'].includes(PATH) && '?id=1');
  }
  if ('PhoneUsing' in reply) return leave();
  refusal.textContent = t(REFUSALS[reply.LoginStatus] ?? 'The door station did not answer.');
  password.select();
}

checkWhileTyping(form);
form.onsubmit = (event) => {
  event.preventDefault();
  refusal.textContent = '';
  if (checkFields(form, fieldsOf(form))) busy(logIn, $('button', form));
};

const language = $('#language');
const cells = cellsOf(values.WebLanguageList);
setOptions(language, cells.flatMap((id, i) => (i % 2 ? [] : [[id, cells[i + 1]]])));
language.value = values.WebLanguage;
language.closest('label').hidden = language.length < 2;
language.onchange = async () => {
  await request(addressOf('id=1&id=8'), [['Operation', 'Submit'], ['cWebLanguage', language.value]]);
  leave();
};
