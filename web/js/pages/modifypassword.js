// The form that changes a web password. The device appends it to the web accounts page, and after a factory reset to
// every page, the log-in page included.
import { addressOf, newRequestNumber, request } from '../device.js';
import { checkFields, checkWhileTyping, fieldsOf } from '../fields.js';
import { leave, values } from '../page.js';
import { $, ask, busy, notify, setOptions, t } from '../ui.js';

const ACCOUNTS_PAGE = 'id=7&id=1';
const ALL_SESSIONS_ENDED = '1';
const WRONG = 'The user name or the current password is wrong.';
const SHORTEST = 8;
const REFUSED = {
  '-1': 'The new password must have at least 8 characters.',
  '-2': 'The new password must differ from the current one.',
};

const section = $('#change-password');
const form = $('form', section);
const { UserName, CurrentPasswd, NewPasswd, Repeated } = form.elements;
const afterReset = values.ResetFactoryFlag !== '0';
const loggedIn = !('LoginStatus' in values);

$('#first-password').hidden = !afterReset;
if (afterReset && loggedIn) $('h1').after(section);
else $('main').append(section);
// The accounts that the session may change, or before a log-in both: there are no others.
const names = values.UserNameList?.split('&').filter(Boolean) ?? ['admin', 'user'];
setOptions(UserName, names.map((name) => [name, name]));
UserName.value = names.includes(values.UserName) ? values.UserName : names[0];

/** Resolves to why the change was refused, or to nothing. */
async function change() {
  const number = newRequestNumber();
  const pairs = [UserName, CurrentPasswd, NewPasswd].map((field) => [`c${field.name}`, field.value]);
  const reply = await request(addressOf(ACCOUNTS_PAGE, number), [['Operation', 'ModifyPwd'], ...pairs]);
  if (reply.LoginStatus === '-2') return 'Too many failed attempts. Wait three minutes without trying, then try again.';
  if ('LoginStatus' in reply) return WRONG;
  if (!('UploadFileResult' in reply)) return 'Nothing was changed: the door station is busy. Try again in a moment.';
  // Without a log-in, the answer itself tells why a password was refused.
  if (!loggedIn && REFUSED[reply.UploadFileResult]) return REFUSED[reply.UploadFileResult];
  if (reply.UploadFileResult < 0) return 'The new password could not be stored.';

  if (reply.UploadFileResult !== ALL_SESSIONS_ENDED && 'CurUserType' in reply) {
    const { SetPwdStatus } = await request(addressOf(ACCOUNTS_PAGE, number));
    if (SetPwdStatus !== '1') return WRONG;
  } else if (loggedIn) {
    await ask(t('The password was changed. Log in again with the new one.'), 'Log in', 'Close');
    await leave();
  }
  return undefined;
}

checkWhileTyping(form);
form.onsubmit = (event) => {
  event.preventDefault();
  const errors = {
    NewPasswd: ([...NewPasswd.value].length < SHORTEST && t('The new password must have at least 8 characters.')) ||
      (NewPasswd.value === CurrentPasswd.value && t('The new password must differ from the current one.')),
    Repeated: Repeated.value !== NewPasswd.value && t('This is not the same as the new password.'),
  };
  if (!checkFields(form, fieldsOf(form), errors)) return;
  busy(async () => {
    const refusal = await change().catch(() => 'The door station did not answer.');
    notify(t(refusal ?? 'The password was changed.'), !refusal);
    if (refusal) return;
    for (const field of [CurrentPasswd, NewPasswd, Repeated]) field.value = '';
    section.hidden = !loggedIn;
  }, $('button', form));
};
