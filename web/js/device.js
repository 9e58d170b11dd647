// Talking to the device: its escape scheme, its requests, and the hidden values of its replies.

const ESCAPED = ['`', '&', '=', ' ', '\r\n', "'", '%', '/', '$', '#', '+'];
const LETTERS = 'ABCDEFGHIJK';

export const escapeText = (text) =>
  String(text).replace(/\r?\n|\r/g, '\r\n').replace(/\r\n|[`&= '%/$#+]/g, (c) => '`' + LETTERS[ESCAPED.indexOf(c)]);

export const unescapeText = (text) => text.replace(/`([A-K])/g, (_, letter) => ESCAPED[LETTERS.indexOf(letter)]);

/** The cells of a column, "a&b&", decoded. For "a&b", say how many there are. */
export const cellsOf = (column = '', count = -1) => column.split('&').slice(0, count).map(unescapeText);

/** "a/b/" as a posted value whose "/" are escaped with the rest. */
export const slashed = (fields) => fields.map((field) => `${field}/`).join('');

/** "a/b/" as a posted value whose fields are escaped one by one, so that they may hold a "/". */
export const record = (fields) => ({ fields });

const encode = (value) => (value.fields ? slashed(value.fields.map(encode)) : encodeURIComponent(escapeText(value)));
export const encodePairs = (pairs) => pairs.map(([name, value]) => `${name}=${encode(value)}`).join('&');

/** This page's path: "id=4&id=1". */
export const PATH = new URLSearchParams(location.search).getAll('id').map((id) => `id=${encodeURIComponent(id)}`).join('&');

/** The device shows a post's result to the one page view that repeats its number. Those below 5 mean other things. */
export const newRequestNumber = () => 5 + Math.floor(Math.random() * 1e9);

export const addressOf = (path, number = newRequestNumber()) => `/manage/?${path}&RefRand=${number}`;

export const valuesOf = (page) =>
  Object.fromEntries([...page.querySelectorAll('form[name^=hiddenValForm] input')].map((input) => [input.id.slice(2), input.value]));

export const parseReply = (html) => valuesOf(new DOMParser().parseFromString(html, 'text/html'));

/**
 * The headers of every request that the interface sends. X-Requested-With marks it as this interface's own: no link,
 * form, image or redirect of another site carries it, and another origin cannot add it, so the device changes nothing
 * for a request without it. X-Page-Poll marks one that no one asked for, which keeps no session alive: only a request
 * that a person has just caused, by a click or a key, goes without it; a browser that cannot tell counts every request
 * as theirs.
 */
export function ownHeaders(poll = false) {
  const headers = { 'X-Requested-With': 'XMLHttpRequest' };
  if (poll || !(navigator.userActivation?.isActive ?? true)) headers['X-Page-Poll'] = '1';
  return headers;
}

/** The reply's text: to a POST when there are pairs, else to a GET. `poll` marks one of a page's timed requests. */
export async function requestText(address, pairs, { poll, ...options } = {}) {
  const headers = ownHeaders(poll);
  if (pairs) headers['Content-Type'] = 'application/x-www-form-urlencoded';
  const response = await fetch(address, { ...(pairs && { method: 'POST', body: encodePairs(pairs) }), ...options, headers });
  if (!response.ok) throw new Error(`HTTP ${response.status}`);
  return response.text();
}

/** Whether a reply is the log-in page's, or the empty answer to a fragment, that a browser without a session gets. */
export const sessionEnded = (reply) => 'LoginStatus' in reply || 'InvalidFlag' in reply;

export const request = async (address, pairs, options) => parseReply(await requestText(address, pairs, options));

/** Without a value, removes the cookie of that path. */
export function setCookie(name, value, path = '/') {
  const secure = location.protocol === 'https:' ? '; Secure' : '';
  const end = value === undefined ? '; Max-Age=0' : '';
  document.cookie = `${name}=${encodeURIComponent(value ?? '')}; Path=${path}; SameSite=Strict${secure}${end}`;
}
