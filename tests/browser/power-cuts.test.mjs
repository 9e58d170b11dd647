// Power cuts at random moments while settings are saved: every save that was acknowledged is there afterwards, and
// nothing in between. POWER_CUTS=200 node --test tests/browser/power-cuts.test.mjs cuts the power that often.
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { Client } from './client.mjs';
import { deviceTest } from './device.mjs';

const LIFT = 'id=130&id=5';
const CUTS = Number(process.env.POWER_CUTS ?? 3);

deviceTest(`${CUTS} power cuts during saves`, async (device) => {
  for (let cut = 0; cut < CUTS; ++cut) {
    const client = await new Client(device).logIn();
    let acknowledged = -1;
    let sent = -1;
    let cutting = false;
    const saving = (async () => {
      while (!cutting) {
        sent += 1;
        // Two values of one section, so that a save that is only half there would show.
        const pairs = { cServerIP: `host-${sent}`, cServerPort: String(1000 + sent) };
        const reply = await client.post(LIFT, pairs).catch(() => null);
        if (reply?.UploadFileResult === '0') acknowledged = sent;
      }
    })();
    await sleep(200 + Math.random() * 800);
    cutting = true;
    await device.stop('SIGKILL');
    await saving;
    await device.start();

    const host = device.get(51, 257);
    const port = device.get(51, 258);
    const saved = Number(host.replace('host-', ''));
    assert.ok(acknowledged >= 0, 'nothing was saved before the cut');
    assert.ok(saved === acknowledged || saved === acknowledged + 1, `acknowledged ${acknowledged}, found ${host}`);
    assert.equal(port, String(1000 + saved), 'a save came back only in part');
  }
});
