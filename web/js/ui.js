// Texts, messages and dialogs. Text only ever enters the document as text.

/** The language file's version of an English text, with {0}, {1}... filled in. */
export const t = (text, ...parts) =>
  (Object.hasOwn(window.LANG ?? {}, text) ? window.LANG[text] : text).replace(/\{(\d)\}/g, (whole, i) => parts[i] ?? whole);

/** Translates a template's own texts. Call it before any value is put in. */
export function translate(root) {
  if (!Object.keys(window.LANG ?? {}).length) return;
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  while (walker.nextNode()) {
    const node = walker.currentNode;
    const text = node.data.trim();
    if (text) node.data = node.data.replace(text, () => t(text.replace(/\s+/g, ' ')));
  }
  for (const name of ['placeholder', 'aria-label', 'title']) {
    for (const node of root.querySelectorAll(`[${name}]`)) node.setAttribute(name, t(node.getAttribute(name)));
  }
  for (const template of root.querySelectorAll('template')) translate(template.content);
}

export const $ = (selector, root = document) => root.querySelector(selector);
export const $$ = (selector, root = document) => [...root.querySelectorAll(selector)];

export function el(tag, properties = {}, ...children) {
  const element = Object.assign(document.createElement(tag), properties);
  element.append(...children);
  return element;
}

export const button = (text, onclick, className = '') => el('button', { type: 'button', className, onclick }, t(text));

/** Replaces a select's choices by [value, text] pairs, keeping what is chosen if it is still there. */
export function setOptions(select, choices) {
  const chosen = select.value;
  select.replaceChildren(...choices.map(([value, text]) => new Option(text, value, false, String(value) === chosen)));
}

export const sleep = (milliseconds) => new Promise((wake) => setTimeout(wake, milliseconds));

const notice = el('p', { id: 'notice', role: 'status' });
const notices = el('div', { id: 'notices' }, notice, el('button', { type: 'button', ariaLabel: t('Close the message'), onclick: clearNotice }, '×'));
document.body.append(notices);
let noticeTimer;

/** Says what came of something: a text, or words of a template that may hold a link. Good news goes by itself; bad news stays until it is closed. */
export function notify(text, ok = true) {
  clearTimeout(noticeTimer);
  // While a dialog is open, all else lies behind it: there the notice takes a place of its own above the buttons, and
  // covers no field.
  const dialog = $('dialog[open]:not(.passing)');
  const buttons = dialog && $$('.actions', dialog).pop();
  if (buttons) buttons.before(notices);
  else (dialog ?? document.body).append(notices);
  notice.className = ok ? 'ok' : 'failed';
  notice.replaceChildren(text ?? '');
  if (ok) noticeTimer = setTimeout(() => notice.replaceChildren(), 6000);
}
/** Takes away what the last message said, as something new begins. */
export function clearNotice() {
  clearTimeout(noticeTimer);
  notice.replaceChildren();
}
// A link that went away with the notice would lead nowhere.
notice.onclick = ({ target }) => target.closest('a') || clearNotice();
document.addEventListener('close', () => document.body.append(notices), true);

function openDialog(text, ...rest) {
  const dialog = el('dialog', { className: 'passing', ariaLabel: text }, el('p', {}, text), ...rest);
  dialog.addEventListener('close', () => dialog.remove());
  document.body.append(dialog);
  dialog.showModal();
  return dialog;
}

/** Resolves to whether the user agrees. `question` is shown as it is; `yes` is translated. */
export function ask(question, yes = 'Continue', no = 'Cancel') {
  const dialog = openDialog(question, el('div', { className: 'actions' },
    button(no, () => dialog.close()), button(yes, () => dialog.close('yes'), 'primary')));
  return new Promise((answer) => dialog.addEventListener('close', () => answer(dialog.returnValue === 'yes')));
}

/** Blocks the page while something takes its time. `update` takes a share from 0 to 1, or nothing when it is unknown. */
export function showProgress(text) {
  const bar = el('progress', { ariaLabel: text });
  const dialog = openDialog(text, bar);
  dialog.oncancel = (event) => event.preventDefault();
  return {
    update(share, newText) {
      if (share === undefined) bar.removeAttribute('value');
      else bar.value = share;
      if (newText) dialog.firstChild.textContent = newText;
    },
    close: () => dialog.close(),
  };
}

let waiting = 0;

/** Shows that the page waits for `work`, and keeps `control` from being used again meanwhile. */
export async function busy(work, control) {
  if (control?.ariaBusy) return undefined;
  if (control) control.ariaBusy = 'true';
  // What came of the last action is no longer news.
  clearNotice();
  document.body.classList.toggle('waiting', ++waiting > 0);
  try {
    return await work();
  } finally {
    if (control) control.ariaBusy = null;
    document.body.classList.toggle('waiting', --waiting > 0);
  }
}
