import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { browserTest, eventually } from './device.mjs';

const PAGES = {
  relay: 'id=130&id=1', webRelay: 'id=130&id=2', input: 'id=130&id=3', wiegand: 'id=130&id=4', buttons: 'id=130&id=6',
  leds: 'id=130&id=7', door: 'id=130&id=8', motion: 'id=130&id=9', events: 'id=130&id=10', hardware: 'id=130&id=11',
  api: 'id=130&id=12', cloud: 'id=130&id=13',
};

browserTest('every door page opens, at desktop and at phone width', async ({ page }) => {
  for (const [name, path] of Object.entries(PAGES)) {
    await page.open(path);
    await page.shot(`door-${name}`);
  }
  await page.setViewportSize({ width: 375, height: 700 });
  await page.emulateMedia({ colorScheme: 'dark' });
  for (const name of ['relay', 'webRelay', 'input', 'buttons', 'leds']) {
    await page.open(PAGES[name]);
    await page.shot(`door-${name}-phone`);
  }
});

browserTest('a relay is switched, and a door input is seen to open without a reload', async ({ page, device }) => {
  await page.open(PAGES.relay);
  assert.equal(await page.locator('#relay-a').textContent(), 'Idle');
  await page.field('RelayAType').selectOption('1');
  assert.equal(await page.save(), 'Saved.');
  await page.locator('#relay-a', { hasText: 'Active' }).waitFor();
  assert.equal(device.get(51, 155), '1');

  await page.open(PAGES.input);
  assert.equal(await page.locator('#door-a').textContent(), 'Closed');
  device.ctl('input', 0, 1);
  await page.locator('#door-a', { hasText: 'Open' }).waitFor();
  assert.equal(await page.locator('#door-b').textContent(), 'Closed');
  device.ctl('input', 0, 0);
  await page.locator('#door-a', { hasText: 'Closed' }).waitFor();
});

/** Imports users and schedules on the Users page, as a user file that it exported. */
async function importUsers(page, users, schedules) {
  const folder = mkdtempSync(join(tmpdir(), 'door-'));
  mkdirSync(join(folder, 'UserData'));
  writeFileSync(join(folder, 'UserData/User.xml'), `<Users>${users}</Users>`);
  writeFileSync(join(folder, 'UserData/Schedule.xml'), `<Schedules>${schedules}</Schedules>`);
  execFileSync('tar', ['-czf', join(folder, 'UserData.tgz'), '-C', folder, 'UserData']);
  await page.open('id=130&id=18');
  await page.locator('[data-upload=UserData] [type=file]').setInputFiles(join(folder, 'UserData.tgz'));
  assert.equal(await page.told(() => page.button('Import').click()), 'The users and schedules were imported.');
  rmSync(folder, { recursive: true });
}

browserTest('a card opens relay A for its hold time only in its schedule, and a PIN at the keypad is logged', async ({ page, device }) => {
  await importUsers(page,
    '<User UserID="1" Name="Gone" ScheduleRelay="1002-1;"><Card Code="0000AAAA"/></User>' +
    '<User UserID="2" Name="Here" ScheduleRelay="1001-1;"><Card Code="0000BBBB"/><PIN Code="2468"/></User>' +
    '<User UserID="3" Name="Both" ScheduleRelay="1001-23;"><Card Code="0000DDDD"/></User>',
    '<Schedule ID="1001" Name="Always" Date="2020-01-01/2099-12-31"/><Schedule ID="1002" Name="Long ago" Date="2019-01-01/2019-12-31"/>');
  await page.open(PAGES.relay);
  await page.field('RelayADelay').fill('3');
  assert.equal(await page.save(), 'Saved.');

  device.ctl('card', '0000AAAA');
  await page.waitForTimeout(2500);
  assert.equal(await page.locator('#relay-a').textContent(), 'Idle', 'a schedule that ended years ago opens nothing');
  const opened = Date.now();
  device.ctl('card', '0000BBBB');
  await page.locator('#relay-a', { hasText: 'Active' }).waitFor();
  await page.shot('relay-opened');
  await page.locator('#relay-a', { hasText: 'Idle' }).waitFor();
  assert.ok(Date.now() - opened >= 3000, 'the relay stays open for its hold time');
  assert.equal(await page.locator('#relay-b').textContent(), 'Idle');

  device.ctl('code', '2468');
  device.ctl('card', '0000DDDD');
  device.ctl('set', 51, 26, '1357');
  device.ctl('code', '1357');
  device.ctl('card', '0000CCCC');
  await page.open('id=130&id=22');
  await page.locator('#log tbody tr', { hasText: '0000CCCC' }).waitFor();
  const rows = await page.locator('#log tbody tr').evaluateAll((rows) => rows.map((row) => [...row.cells].slice(2).map((cell) => cell.textContent)));
  assert.deepEqual(rows, [
    ['', '0000CCCC', 'Card', 'Refused: unknown card'],
    ['', '1357', 'Public code', 'Refused: the public code is switched off'],
    ['Both', '0000DDDD', 'User card', 'Opened: relays B, C'],
    ['Here', '2468', 'User PIN', 'Opened: relay A'],
    ['Here', '0000BBBB', 'User card', 'Opened: relay A'],
    ['Gone', '0000AAAA', 'User card', 'Refused: no schedule in force'],
  ]);
});

browserTest('a web relay row keeps a request with "&" and "="', async ({ page, device }) => {
  const request = 'state.cgi?relay1=1&pulse=2&note=a`b';
  await page.open(PAGES.webRelay);
  await page.field('WebRelayAction3').fill(request);
  await page.field('WebRelayKey3').fill('*5');
  assert.equal(await page.save(), 'Saved.');
  assert.deepEqual([69, 70].map((key) => device.get(51, key)), [request, '*5']);

  await page.open(PAGES.webRelay);
  assert.equal(await page.field('WebRelayAction3').inputValue(), request);
  assert.equal(await page.field('WebRelayAction4').inputValue(), '');
});

browserTest('a delivery test says that it is running, and then what came of it', async ({ page }) => {
  await page.open(PAGES.events);
  await page.button('Send a test picture').click();
  await page.getByText('Sending…').waitFor();
  await page.getByText('Answer: Not sent: a simulated door station delivers nothing').waitFor();
  await eventually(async () => (await page.button('Send a test e-mail').getAttribute('aria-busy')) === null);
});

browserTest('a post that touches two sections survives a power cut', async ({ page, device }) => {
  await page.open(PAGES.buttons);
  await page.field('RobinCallEnable').check();
  await page.field('ChimeBell').check();
  await page.field('SoftKeyValue2').fill('204');
  assert.equal(await page.save(), 'Saved.');
  await device.stop('SIGKILL');
  await device.start();
  assert.deepEqual([device.get(24, 496), device.get(51, 244), device.get(30, 289), device.get(30, 288)], ['1', '1', '204', '10']);
});

browserTest('the relay page shows the address that opens the door by a web request, and it opens', async ({ page, device }) => {
  await page.open(PAGES.relay);
  const address = page.locator('#open-by-web');
  assert.equal(await address.textContent(), `${device.url}/manage/?action=OpenDoor&UserName=USER&Password=PASSWORD`);
  await page.field('RelayOnWebON').check();
  await page.field('RelayOnWebUser').fill('gate');
  await page.field('RelayOnWebPwd').fill('s3cret!');
  assert.equal(await page.save(), 'Saved.');
  assert.doesNotMatch(await page.locator('main').textContent(), /s3cret/);
  for (const [width, name] of [[1366, 'door-relay-open-by-web'], [375, 'door-relay-open-by-web-phone']]) {
    await page.setViewportSize({ width, height: 900 });
    await address.scrollIntoViewIfNeeded();
    await page.shot(name);
  }

  // As another system would call it.
  const open = async (password) => (await fetch((await address.textContent()).replace('USER', 'gate').replace('PASSWORD', password))).json();
  assert.deepEqual(await open('s3cret!'), { retcode: 0, message: 'OK' });
  assert.deepEqual(await open('guess'), { retcode: -1, message: 'Wrong Password' });
});

browserTest('a door request that the door station does not answer holds up no other request', async ({ page, device }) => {
  await page.open(PAGES.relay);
  await page.field('RelayOnWebON').check();
  await page.field('RelayOnWebUser').fill('gate');
  await page.field('RelayOnWebPwd').fill('s3cret!');
  assert.equal(await page.save(), 'Saved.');
  const open = async () => (await fetch(`${device.url}/manage/?action=OpenDoor&UserName=gate&Password=s3cret!`)).json();

  const phone = device.pidOf('phone');
  process.kill(phone, 'SIGSTOP');
  try {
    const first = open();
    await sleep(1000);
    const view = page.open(PAGES.input).then(() => 'page view');
    assert.deepEqual(await open(), { retcode: -1, message: 'The door station is busy with another request' });
    assert.equal(await Promise.race([view, first.then(() => 'first door request')]), 'page view');
    assert.deepEqual(await first, { retcode: -1, message: 'The door station did not answer' });
  } finally {
    process.kill(phone, 'SIGCONT');
  }
  // The late answer to the first request answers no other.
  assert.deepEqual(await open(), { retcode: 0, message: 'OK' });
});

browserTest('the relay page refuses a downloaded key archive with words that name the file inside it', async ({ page }) => {
  const folder = mkdtempSync(join(tmpdir(), 'keys-'));
  await page.open(PAGES.relay);
  for (const [kind, archive, inside, replace] of [['RFkey', 'RFkey.tgz', 'ICKey.xml', 'Replace the cards'], ['PrivateKey', 'PrivateKey.tgz', 'PrivateKey.xml', 'Replace the PINs']]) {
    writeFileSync(join(folder, archive), 'an archive');
    const form = page.locator(`[data-upload=${kind}]`);
    await form.locator('[type=file]').setInputFiles(join(folder, archive));
    await page.button(replace, form).click();
    await form.getByText(`unpack an exported archive first, and choose the “${inside}” inside it.`).waitFor();
  }
  rmSync(folder, { recursive: true });
});
