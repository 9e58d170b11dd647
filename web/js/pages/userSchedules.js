// What the users page's list and its editor both read: codes as the device lists them, and the schedules and relays that
// let a user in.
import { cellsOf } from '../device.js';
import { onValues } from '../page.js';

// "1234;5678" is shown as "1234, 5678".
export const listed = (codes) => codes.split(';').filter(Boolean).join(', ');

// "1001-12;1002-3;" lets the user in during schedule 1001 by relays A and B, and during schedule 1002 by relay C. The
// device keeps the text as it is posted; an empty one is at any time, by relay A.

export const RELAYS = ['A', 'B', 'C'];
const ENTRY = /(\d+)-([1-3]+);/g;

/** The relay digits, such as "12", by schedule number, in the order of the text. */
export const entriesOf = (text) => new Map([...text.matchAll(ENTRY)].map(([, number, digits]) => [number, [...new Set(digits)].sort().join('')]));
export const isWhole = (text) => !text.replace(ENTRY, '');

// The page lists at most this many schedules; the device may hold more.
export const LISTED = 100;

/** The page's schedules, the first that the device lists: their names by number, in the page's order. */
export let schedules = new Map();
onValues((page) => {
  const names = cellsOf(page.ScheduleNameList);
  schedules = new Map(cellsOf(page.ScheduleDisplayIDList).map((number, i) => [number, names[i] || number]));
});
