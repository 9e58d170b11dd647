// Each key is a fragment request, and every answer is the display's text and the LEDs: "TEXT&&LED=N".
import { fragmentText } from '../page.js';
import { $, $$, sleep } from '../ui.js';

const SEPARATOR = '&&LED=';

function show(reply) {
  const at = reply.lastIndexOf(SEPARATOR);
  if (at < 0) return;
  $('#display').textContent = reply.slice(0, at) || '—';
  const leds = Number(reply.slice(at + SEPARATOR.length));
  for (const lamp of $$('[data-led]')) lamp.dataset.state = (leds >> Number(lamp.dataset.led)) & 1;
}

const send = (name) => fragmentText(name).then(show, () => {});

for (const key of $$('[data-key]')) {
  key.addEventListener('click', () => send(key.dataset.key).then(() => key.dataset.release && send(key.dataset.release)));
}

// The phone changes its display by itself too. A name that is no key only asks.
(async () => {
  for (;; await sleep(1000)) if (!document.hidden) await send('divDisplay');
})();
