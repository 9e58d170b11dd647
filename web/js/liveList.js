// A list that the device adds to by itself, such as a log, shows new rows as they come.
import { showValues, values } from './page.js';
import { poll } from './poll.js';
import { $$ } from './ui.js';

/**
 * Shows the rows of a fragment in place of the page's when one of `keys` differs, unless rows of `table` are chosen for
 * deletion, which new rows would move.
 */
export function followRows(table, divName, keys) {
  poll(divName, (reply) => {
    if (keys.some((key) => reply[key] !== values[key]) && !$$('tbody :checked', table).length) showValues(reply);
  }, { interval: 2000 });
}
