// Shown in place of a page while the device is busy. It goes on to that page when it can.
import { PATH, addressOf, request, unescapeText } from '../device.js';
import { leave, values } from '../page.js';
import { reboot } from '../restart.js';
import { $, $$, ask, sleep, t } from '../ui.js';

const WAITS = ['2', '3', '4'];
const state = values.PhoneUsing;
const destination = unescapeText(values.DestURL ?? PATH);
const back = destination === 'id=9' ? '?id=1' : `?${destination}`;

for (const section of $$('[data-using]')) section.hidden = !section.dataset.using.split(' ').includes(state);
$('#back').href = back;
$('#back').hidden = WAITS.includes(state);
$('#reboot').onclick = async () => (await ask(t('Reboot the door station now?'), 'Reboot')) && reboot();

async function goOnWhenFree() {
  for (;;) {
    await sleep(2000);
    const reply = await request(addressOf('id=9')).catch(() => values);
    if (reply.PhoneUsing !== state) return leave(back);
  }
}
if (WAITS.includes(state)) goOnWhenFree();
