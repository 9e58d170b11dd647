// What a page follows while it is open, such as the state of a door or of an upgrade: the pages that show one load it.
import { fragment } from './page.js';
import { sleep } from './ui.js';

/** Hands `use` a fragment again and again while the page is in view, until `use` returns false. */
export async function poll(name, use, { interval = 1000 } = {}) {
  for (;; await sleep(interval)) {
    const reply = !document.hidden && (await fragment(name, { quiet: true, poll: true }));
    if (reply && use(reply) === false) return;
  }
}
