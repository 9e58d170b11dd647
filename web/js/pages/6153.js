// The ping test: its output shows as it comes.
import { checkFields } from '../fields.js';
import { fragment } from '../page.js';
import { poll } from '../poll.js';
import { $, busy, notify, t } from '../ui.js';

const form = $('#ping');
const output = $('#ping-output');

form.addEventListener('submit', (event) => {
  event.preventDefault();
  const field = form.elements.PingDestination;
  if (!checkFields(form, [field])) return;
  busy(async () => {
    const started = await fragment('divPingTestStart', { pairs: [['PingDestination', field.value]] });
    if (!started) return;
    output.hidden = false;
    output.textContent = '';
    await poll('divPingTestGet', (reply) => {
      output.textContent = reply.PingTest_Result ?? '';
      if (reply.PingTest_Status !== '0') return true;
      notify(t('The ping test has ended.'));
      return false;
    }, { interval: 500 });
  }, $('.primary', form));
});
