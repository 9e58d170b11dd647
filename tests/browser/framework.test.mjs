import assert from 'node:assert/strict';
import { PASSWORD, browserTest } from './device.mjs';

const LIFT = 'id=130&id=5';
const AWKWARD = 'http://lift/?a=1&b=\'50%\' +`#$ "<b>ü</b>" &amp; %41';

browserTest('logging in leads to the page that was asked for, and logging out away from it', async ({ page }) => {
  await page.open(LIFT);
  await page.enterPassword('wrong');
  await page.getByText('Wrong user name or password.').waitFor();
  await page.shot('login');
  await page.enterPassword();
  await page.getByRole('heading', { name: 'Lift control' }).waitFor();

  const cookies = await page.context().cookies();
  assert.deepEqual(cookies.map(({ name, sameSite }) => [name, sameSite]), [['SessionId', 'Strict']]);
  await page.getByRole('link', { name: 'Status' }).click();
  await page.getByText('Simulated camera').waitFor();
  await page.shot('status');

  await page.button('Log out').click();
  await page.locator('#login').waitFor();
  await page.context().addCookies(cookies);
  await page.open(LIFT);
  assert.ok(await page.locator('#login').isVisible(), 'the old session still works');
}, { loggedIn: false });

browserTest('three wrong passwords lock the address', async ({ page }) => {
  await page.open('id=1');
  for (const password of ['a', 'b', 'c']) {
    await page.enterPassword(password);
    await page.getByText('Wrong user name or password.').waitFor();
  }
  await page.enterPassword(PASSWORD);
  await page.getByText('Too many failed attempts').waitFor();
}, { loggedIn: false });

browserTest('a form checks, posts only what changed, and shows it again', async ({ page, device }) => {
  device.ctl('set', 51, 261, 'kept', 51, 21, 9);
  await page.open(LIFT);
  assert.equal(await page.field('RS485List').inputValue(), '9');

  await page.field('LiftFloorUrl').fill(AWKWARD);
  await page.field('ServerPort').fill('70000');
  await page.button('Save').click();
  await page.locator('[name=ServerPort] + .error').waitFor();
  await page.shot('lift');
  await page.setViewportSize({ width: 375, height: 700 });
  await page.emulateMedia({ colorScheme: 'dark' });
  await page.shot('lift-phone');

  await page.field('ServerPort').fill('8080');
  device.ctl('set', 51, 260, 'set meanwhile');
  assert.equal(await page.save(), 'Saved.');
  assert.deepEqual([263, 258, 261, 21, 260].map((key) => device.get(51, key)), [AWKWARD, '8080', 'kept', '9', 'set meanwhile']);

  await page.field('LiftPassword').fill('pä ss+/');
  await page.save();
  assert.equal(device.get(51, 261), 'pä ss+/');
  assert.equal(await page.field('LiftPassword').inputValue(), '');
  await page.button('Remove').click();
  await page.save();
  assert.equal(device.get(51, 261), '');

  await page.open(LIFT);
  assert.equal(await page.field('LiftFloorUrl').inputValue(), AWKWARD);
});

browserTest('a save during a call is held back and keeps what was typed', async ({ page, device }) => {
  await page.open(LIFT);
  await page.field('ServerIP').fill('10.0.0.9');
  device.ctl('set', 29, 5, 2);
  assert.match(await page.save(), /in a call/);
  assert.equal(device.get(51, 257), '');

  const warning = page.waitForEvent('dialog').then((dialog) => dialog.dismiss());
  await page.getByRole('link', { name: 'Status' }).click({ noWaitAfter: true });
  await warning;

  device.ctl('set', 29, 5, 0);
  assert.equal(await page.save(), 'Saved.');
  assert.equal(device.get(51, 257), '10.0.0.9');
});

browserTest('an expired session leads to the log-in page and back', async ({ page, device }) => {
  await page.open(LIFT);
  await page.context().addCookies([{ name: 'SessionId', value: 'noLongerKnown000', url: device.url }]);

  await page.field('ServerIP').fill('10.0.0.9');
  await page.button('Save').click();
  await page.enterPassword();
  await page.getByRole('heading', { name: 'Lift control' }).waitFor();
  assert.equal(device.get(51, 257), '');
});

browserTest('after a failed upgrade the page offers a reboot, and finds the device again', async ({ page, device }) => {
  device.ctl('send', 4, 3, 0);
  await page.open(LIFT);
  await page.getByText('The image is damaged').waitFor();
  await page.button('Reboot').click();
  await page.answer('Reboot');
  await page.enterPassword();
  await page.getByRole('heading', { name: 'Lift control' }).waitFor();
});
