import { PATH, addressOf, cellsOf, request } from '../device.js';
import { checkFields, checkWhileTyping, fieldsOf } from '../fields.js';
import { leave, values } from '../page.js';
import { DONE } from '../restart.js';
import { logIn, loggedIn, refusalOf, whySessionEnded } from '../session.js';
import { $, busy, setOptions } from '../ui.js';

const form = $('#login');
const { user, password } = form.elements;
const refusal = $('#refusal');
refusal.textContent = whySessionEnded();
// What the page before this one had the door station do, through a restart that ended the session.
const done = $('#done');
done.textContent = sessionStorage.getItem(DONE) ?? '';
done.hidden = !done.textContent;
sessionStorage.removeItem(DONE);

async function logInAndGo() {
  const reply = await logIn(user.value, password.value);
  // This page stands at the address of the one that was asked for, unless it was asked for itself.
  if (loggedIn(reply)) return leave(['id=8', 'id=1&id=8'].includes(PATH) && '?id=1');
  if ('PhoneUsing' in reply) return leave();
  refusal.textContent = refusalOf(reply);
  password.select();
}

checkWhileTyping(form);
form.onsubmit = (event) => {
  event.preventDefault();
  refusal.textContent = '';
  if (checkFields(form, fieldsOf(form))) busy(logInAndGo, $('button', form));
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
