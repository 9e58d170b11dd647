// Power cuts at random moments while the dial-now rule file is renamed again and again: after every boot the setting
// names the file that holds the rules, by its old name or its new one.
// POWER_CUTS=200 node --test tests/browser/dial-now-cuts.test.mjs cuts the power that often.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { Client } from './client.mjs';
import { deviceTest } from './device.mjs';

const DIAL_PLAN = 'id=4&id=7';
const CUTS = Number(process.env.POWER_CUTS ?? 40);

deviceTest(`${CUTS} power cuts during renames of the dial-now rule file`, async (device) => {
  const ruleFile = (name) => join(device.state, 'config/Phone/General/DialRule', name);
  const dialNow = async (client) => (await client.post(DIAL_PLAN, { cCurGroup: '1' }), client.get(DIAL_PLAN));

  let client = await new Client(device).logIn();
  await client.post(DIAL_PLAN, { cCurGroup: '1', cRuleAdd: '0/110/' });
  assert.equal((await dialNow(client)).RuleValue1, '110&');
  let held = device.get(24, 194);
  let sent = 0;
  const renamed = new Set();

  for (let cut = 0; cut < CUTS; ++cut) {
    let acknowledged = null;
    let asked = null;
    let cutting = false;
    const working = (async () => {
      let current = held;
      while (!cutting) {
        const next = `Rules-${++sent}.xml`;
        asked = next;
        const reply = await client.post(DIAL_PLAN, { cRenameModule: `${current}/${next}` }).catch(() => null);
        if (reply === null) continue;
        assert.equal(reply.UploadFileResult, '0', `the rename of ${current} to ${next} failed before the cut`);
        acknowledged = current = next;
      }
    })();
    await sleep(50 + Math.random() * 700);
    cutting = true;
    await device.stop('SIGKILL');
    await working;
    await device.start();

    client = await new Client(device).logIn();
    const shown = await dialNow(client);
    const name = device.get(24, 194);
    const allowed = [acknowledged ?? held, asked];
    assert.ok(allowed.includes(name), `had ${held}, acknowledged ${acknowledged}, asked for ${asked}, found ${name}`);
    assert.ok(existsSync(ruleFile(name)), `the setting names ${name}, which is not there`);
    assert.match(readFileSync(ruleFile(name), 'utf8'), /Prefix="110"/, `${name} does not hold the rules`);
    assert.equal(shown.RuleValue1, '110&', 'the page does not show the rules');
    if (name !== held) renamed.add(name);
    held = name;
  }
  assert.ok(renamed.size > 0, 'no rename came through');
});
