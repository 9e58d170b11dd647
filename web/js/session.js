// Logging in: on the log-in page, and in place over a page whose session has ended.
import { addressOf, escapeText, request, sessionEnded, setCookie } from './device.js';
import { md5 } from './md5.js';
import { busy, button, el, t } from './ui.js';

const REFUSALS = {
  '-1': 'Wrong user name or password.',
  '-2': 'Too many failed attempts. Wait three minutes without trying, then log in again.',
};
const ENDED = 'sessionEnded';

let renewal = null;
let declined = false;

/**
 * After a page's request found its session ended, work at stake stays where it is and `send` goes again after a log-in
 * in place: a save (`keep`), or changes that have been typed. Without any, the log-in page says why, and comes back to
 * the page. Resolves to the reply's values, or to null when the user would rather not log in now.
 */
export async function renew(send, keep, { hasUnsavedChanges, leave }) {
  for (;;) {
    if (!keep && !hasUnsavedChanges()) {
      noteSessionEnded();
      return leave();
    }
    if (!keep && declined) return null;
    renewal ??= logInHere(keep).finally(() => (renewal = null));
    declined = !(await renewal);
    if (declined) return null;
    const reply = await send();
    if (!sessionEnded(reply)) return reply;
  }
}

/** The path of the log-in request alone, which is all that the credential cookies live for. */
const LOG_IN_PATH = '/manage/';

/** Whether a log-in's reply says that it made a session. Only the cookie, which no script sees, carries the session. */
export const loggedIn = (reply) => reply.SessionIdNow === '1';

/** Logs in with the cookies that the device reads once, and takes them away as soon as it has answered. */
export async function logIn(user, password) {
  setCookie('UserName', escapeText(user), LOG_IN_PATH);
  setCookie('Password', password && md5(password), LOG_IN_PATH);
  setCookie('LogOutCookieFlag');
  const reply = await request(addressOf('id=8'), [['Operation', 'CreateSession']]).catch(() => ({}));
  ['UserName', 'Password'].forEach((name) => setCookie(name, undefined, LOG_IN_PATH));
  if (loggedIn(reply)) sessionStorage.removeItem(ENDED);
  return reply;
}

export const refusalOf = (reply) => t(REFUSALS[reply.LoginStatus] ?? 'The door station did not answer.');

export const noteSessionEnded = () => sessionStorage.setItem(ENDED, '1');

/** Why the log-in page is shown, when a page of this tab found its session ended. */
export const whySessionEnded = () =>
  sessionStorage.getItem(ENDED) ? t('Your session has ended: it was idle for too long, or logged out elsewhere. Log in again.') : '';

/** Resolves to whether the user logged in again, in a dialog over the page. */
export function logInHere(saving) {
  const user = el('input', { name: 'user', autocomplete: 'username', autocapitalize: 'none', required: true });
  const password = el('input', { name: 'password', type: 'password', autocomplete: 'current-password' });
  const refusal = el('p', { className: 'error', role: 'alert' });
  const submit = el('button', { className: 'primary' }, t('Log in'));
  const why = saving
    ? t('Your session has ended, and nothing was saved. Log in again to save what you typed.')
    : t('Your session has ended. Log in again to go on; what you typed stays.');
  const form = el('form', {}, el('p', {}, why), el('label', {}, t('User name'), ' ', user), el('label', {}, t('Password'), ' ', password),
    refusal, el('div', { className: 'actions' }, button('Cancel', () => dialog.close()), submit));
  const dialog = el('dialog', { ariaLabel: t('Log in') }, form);
  form.onsubmit = (event) => {
    event.preventDefault();
    refusal.textContent = '';
    busy(async () => {
      const reply = await logIn(user.value, password.value);
      if (loggedIn(reply)) return dialog.close('in');
      refusal.textContent = refusalOf(reply);
      password.select();
    }, submit);
  };
  document.body.append(dialog);
  dialog.showModal();
  return new Promise((done) => dialog.addEventListener('close', () => {
    dialog.remove();
    done(dialog.returnValue === 'in');
  }));
}
