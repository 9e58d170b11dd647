// What every page does: show its values, save its forms, and say what came of it. See docs/pages.md.
import { PATH, addressOf, newRequestNumber, parseReply, request, requestText, sessionEnded, setCookie, valuesOf } from './device.js';
import { fieldsOf, fillForm, isChanged, settle } from './fields.js';
import { $, $$, ask, busy, notify, t, translate } from './ui.js';

const NEEDS_REBOOT = 100;
const HELD_BACK = {
  1: 'Nothing was changed: the door station is in a call. Try again when it has ended.',
  2: 'Nothing was changed: the firmware is being upgraded.',
  3: 'Nothing was changed: a firmware upgrade has failed. Reload this page.',
  4: 'Nothing was changed: the door station is being provisioned. Try again in a moment.',
};

/** The page's values, by key. It is the same object after every refresh. */
export const values = valuesOf(document);

const renderers = [];
const saveHooks = new WeakMap();
let leaving = false;

/** Runs when the page has loaded and after every refresh, before the fields are filled: it may add choices, rows or further values. */
export const onValues = (render) => renderers.push(render);

/**
 * Lets a page take part in the saving of a form. All are optional:
 *   check()         errors by field name
 *   prepare(pairs)  the pairs to post instead, or null to cancel; may be async
 *   done(outcome)   after the post
 */
export const onSave = (form, hooks) => saveHooks.set(form, hooks);
export const hooksOf = (form) => saveHooks.get(form) ?? {};

const settingsForms = () => $$('form[data-settings]');
const isUnsaved = (form) => fieldsOf(form).some(isChanged);
export const hasUnsavedChanges = () => settingsForms().some(isUnsaved);

let left = false;

/** From now on the page goes without a warning about unsaved changes. */
export const mayLeave = () => (leaving = true);

/** Loads a page, or this one again, without a warning about unsaved changes. Never resolves. */
export function leave(address) {
  mayLeave();
  // Several requests may find the same reason to go; a second load would start the next page again.
  if (!left) {
    left = true;
    if (address) location.assign(address);
    else location.reload();
  }
  return new Promise(() => {});
}

/**
 * Sends a request of the page, and resolves to the reply's values. What follows an ended session is in session.js,
 * which most pages never load: null means that the user would rather not log in now.
 */
export async function withSession(send, keep = false) {
  const reply = await send();
  return sessionEnded(reply) ? (await import('./session.js')).renew(send, keep, { hasUnsavedChanges, leave }) : reply;
}

export const noAnswer = (error) => t('The door station did not answer ({0}).', error.message);

export function render() {
  for (const renderer of renderers) renderer(values);
  for (const form of settingsForms()) fillForm(form, values);
  for (const output of $$('[data-value]')) show(output, values[output.dataset.value]);
  markUnsaved();
}

/** Shows a value as text, or the word that data-words="0=Off|1=On" has for it. */
export function show(output, value = '') {
  const word = output.dataset.words?.split('|').find((choice) => choice.startsWith(`${value}=`));
  output.textContent = word ? t(word.slice(`${value}=`.length)) : value === '' ? '—' : value;
  output.dataset.state = value;
}

export function markUnsaved() {
  for (const form of settingsForms()) form.classList.toggle('unsaved', isUnsaved(form));
}

/** Reads the page's values again and shows them. What has been typed stays, unless it is among the `saved` fields. */
export async function refresh(number, saved = () => []) {
  const reply = await withSession(() => request(addressOf(PATH, number)));
  if (!reply || 'PhoneUsing' in reply) return;
  for (const key of Object.keys(values)) delete values[key];
  Object.assign(values, reply);
  saved().forEach(settle);
  render();
}

/** Shows the values of a fragment, such as new rows of a list. */
export function showValues(fresh) {
  Object.assign(values, fresh);
  render();
}

/** The words for a result: those of a one-shot code if the template has any, else those for the post's own result. */
function explain(result, fresh, success, refusals) {
  const codeOf = (key) => (key === 'UploadFileResult' ? result : fresh[key]);
  const words = $$('template[data-result]')
    .flatMap(({ content, dataset }) => $$(`[data-code="${Number(codeOf(dataset.result))}"]`, content))
    .find((text) => result >= 0 || !('ok' in text.dataset));
  if (words) return { ok: 'ok' in words.dataset, text: words.textContent.trim().replace(/\s+/g, ' ') };
  if (refusals?.[result]) return { ok: false, text: t(refusals[result]) };
  if (result < 0) return { ok: false, text: t('The door station could not do this (code {0}).', result) };
  return { ok: true, text: success && t(success) };
}

/**
 * Carries a post through: `send(address)` makes it and resolves to the reply's values. Then the page is refreshed and
 * the result told. Resolves to { ok, result }, without a result when the post was held back or got no answer.
 */
export async function transact(send, { success = 'Saved.', saved = () => [], control, refusals } = {}) {
  const outcome = await busy(async () => {
    const number = newRequestNumber();
    let reply;
    try {
      reply = await withSession(() => send(addressOf(PATH, number)), true);
    } catch (error) {
      return { ok: false, text: noAnswer(error) };
    }
    if (!reply) return { ok: false, text: t('Your session has ended, and nothing was saved.') };
    if (!('UploadFileResult' in reply)) return { ok: false, text: t(HELD_BACK[reply.PhoneUsing] ?? HELD_BACK[1]) };

    const result = Number(reply.UploadFileResult);
    let told;
    const tell = (fresh) => ((told = explain(result, fresh, success, refusals)).ok ? saved() : []);
    await refresh(number, () => tell(values)).catch(() => {});
    if (!told) tell({}).forEach(settle);
    return { ...told, result };
  }, control);
  if (!outcome) return { ok: false };

  markUnsaved();
  if (outcome.text) notify(outcome.text, outcome.ok);
  if (outcome.ok && outcome.result === NEEDS_REBOOT) await (await import('./restart.js')).offerReboot();
  return outcome;
}

/** Posts [name, value] pairs. `success` is what to say when all is well: "" for nothing. */
export const submit = (pairs, options) => transact((address) => request(address, [['Operation', 'Submit'], ...pairs]), options);

/** `poll` marks one of the page's own timed requests, which no one asked for. */
export const fragmentText = (name, { path = PATH, pairs = [], poll = false } = {}) =>
  requestText(addressOf(path), [['Operation', 'GetDivContent'], ['DivName', name], ...pairs], { poll });

/** A fragment's values. Resolves to null, having said why, when the device is busy or does not answer. */
export async function fragment(name, { quiet = false, ...options } = {}) {
  let complaint;
  try {
    const reply = await withSession(async () => parseReply(await fragmentText(name, options)));
    if (!reply) complaint = t('Your session has ended. Log in again to go on.');
    else if (!reply.PhoneUse_Div && !('PhoneUsing' in reply)) return reply;
    else complaint = t('The door station is busy with a call, provisioning or an upgrade. Try again when that has ended.');
  } catch (error) {
    complaint = noAnswer(error);
  }
  if (!quiet) notify(complaint, false);
  return null;
}

function setUpMenu() {
  const link = $$('#menu a').find((each) => each.search === `?${PATH}`);
  link?.setAttribute('aria-current', 'page');
  link?.closest('details')?.setAttribute('open', '');
  $('#menu-button').onclick = ({ target }) => (target.ariaExpanded = String(document.body.classList.toggle('menu-open')));
  $('#log-out').onclick = async () => {
    if (hasUnsavedChanges() && !(await ask(t('Log out without saving your changes?'), 'Log out'))) return;
    setCookie('LogOutCookieFlag', '1');
    // The reply takes away the session's cookie.
    await request(addressOf('id=8')).catch(() => {});
    setCookie('LogOutCookieFlag');
    leave('?id=1');
  };
}

/** <template data-repeat="A B C"> or "0..9" stands for one copy each, with {n} as the name and {#} counting from 1. */
function repeat(template) {
  const [, first, last] = template.dataset.repeat.match(/^(\d+)\.\.(\d+)$/) ?? [];
  const names = last ? Array.from({ length: last - first + 1 }, (_, i) => Number(first) + i) : template.dataset.repeat.split(' ');
  template.outerHTML = names.map((name, i) => template.innerHTML.replaceAll('{n}', name).replaceAll('{#}', i + 1)).join('');
}

translate(document);
for (let template; (template = $('template[data-repeat]')); ) repeat(template);
if ($('#menu')) setUpMenu();

document.addEventListener('click', async ({ target }) => {
  const { post, confirm, success } = target.dataset ?? {};
  if (!post || (confirm && !(await ask(t(confirm), target.textContent)))) return;
  submit([...new URLSearchParams(post)], { success: success ?? 'Done.', control: target });
});

window.addEventListener('beforeunload', (event) => !leaving && hasUnsavedChanges() && event.preventDefault());

// By now the page's own script has run. What saving settings takes comes only to a page that has some.
document.addEventListener('DOMContentLoaded', async () => {
  if (settingsForms().length) settingsForms().forEach((await import('./forms.js')).setUpSettingsForm);
  render();
  document.body.classList.add('ready');
});
