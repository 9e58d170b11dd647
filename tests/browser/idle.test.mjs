// What a browser that is left alone meets. The least idle time is a minute, so one test waits it out for all.
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { Client } from './client.mjs';
import { PASSWORD, browserTest, eventually } from './device.mjs';

const POLLING = { 'id=4&id=1': 'Time and language', 'id=3&id=1': 'SIP account', 'id=130&id=1': 'Relays' };
const LIFT = 'id=130&id=5';
const IDLE_SECONDS = 60;
const MARK = { 'x-requested-with': 'XMLHttpRequest' };

browserTest('after the idle time, polling pages reach the log-in page, and a save logs in first', async ({ page, device, anotherPage }) => {
  await page.open('id=7&id=1');
  const form = page.locator('form[data-settings]');
  await page.field('SessionTimeOutValue').fill(String(IDLE_SECONDS));
  assert.equal(await page.save(form), 'Saved.');

  const pollers = [];
  for (const path of Object.keys(POLLING)) {
    const poller = await anotherPage();
    await poller.open(path);
    pollers.push(Object.assign(poller, { left: Date.now() }));
  }
  // The web phone asks for its display every second, and says nothing when the session has ended.
  const phone = await anotherPage();
  await phone.open('id=11');
  const phoneLeft = Date.now();
  await page.open(LIFT);
  await page.field('ServerIP').fill('10.0.0.7');

  await sleep(pollers[0].left + (IDLE_SECONDS - 5) * 1000 - Date.now());
  for (const poller of pollers) assert.ok(await poller.locator('#menu').isVisible(), 'not before the idle time');
  for (const [i, poller] of pollers.entries()) {
    await poller.getByText('Your session has ended: it was idle for too long').waitFor();
    assert.ok(Date.now() - poller.left >= IDLE_SECONDS * 1000);
    if (i === 0) await poller.shot('session-ended-login');
  }
  // Asked from outside the browser, since a script that a test runs in a page counts as the user's doing.
  const outside = new Client(device);
  outside.cookie = (await phone.context().cookies()).map(({ name, value }) => `${name}=${value}`).join('; ');
  const ended = async () => (await outside.send('/manage/?id=11', undefined, { ...MARK, 'x-page-poll': '1' })).body.includes('hcLoginStatus');
  await eventually(ended, 'the web phone\'s session ends');
  assert.ok(Date.now() - phoneLeft >= IDLE_SECONDS * 1000);
  const poller = pollers.at(-1);
  await poller.enterPassword();
  await poller.getByRole('heading', { name: POLLING['id=130&id=1'] }).waitFor();

  // The page where something was typed has sent nothing meanwhile, and keeps it.
  assert.equal(await page.field('ServerIP').inputValue(), '10.0.0.7');
  await page.button('Save').click();
  const dialog = page.getByRole('dialog', { name: 'Log in' });
  await dialog.getByText('Your session has ended, and nothing was saved.').waitFor();
  await dialog.getByLabel('User name').fill('admin');
  await dialog.getByLabel('Password').fill(PASSWORD);
  assert.equal(await page.told(() => page.button('Log in', dialog).click()), 'Saved.');
  assert.equal(device.get(51, 257), '10.0.0.7');
});
