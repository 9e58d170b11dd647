import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { Client } from './client.mjs';
import { DEVICE_NAME, OTHER_NAME, PASSWORD, ROOT, browserTest, eventually } from './device.mjs';

const LIFT = 'id=130&id=5';
const SYSTEM_LOG = 'id=6&id=3';
const DIAL_PLAN = 'id=4&id=7';
const AWKWARD = 'http://lift/?a=1&b=\'50%\' +`#$ "<b>ü</b>" &amp; %41';

browserTest('logging in leads to the page that was asked for, and logging out away from it', async ({ page }) => {
  await page.open(LIFT);
  await page.enterPassword('wrong');
  await page.getByText('Wrong user name or password.').waitFor();
  await page.shot('login');
  await page.enterPassword();
  await page.getByRole('heading', { name: 'Lift control' }).waitFor();

  const cookies = await page.context().cookies();
  assert.deepEqual(cookies.map(({ name, sameSite, httpOnly }) => [name, sameSite, httpOnly]), [['SessionId', 'Strict', true]]);
  await page.getByRole('link', { name: 'Status' }).click();
  await page.getByText('Simulated camera').waitFor();
  await page.shot('status');

  await page.button('Log out').click();
  await page.locator('#login').waitFor();
  await page.context().addCookies(cookies);
  await page.open(LIFT);
  assert.ok(await page.locator('#login').isVisible(), 'the old session still works');
}, { loggedIn: false });

// A browser keeps a plain cookie from replacing a secure one of the same name, and sends its plain cookies over HTTPS.
browserTest('by its name, a browser logs in over HTTPS, over HTTP and over HTTPS again', async ({ page, device }) => {
  const http = `http://${DEVICE_NAME}:${device.port}`;
  const https = `https://${DEVICE_NAME}:${device.port + 1}`;
  const context = page.context();
  const logIn = async (origin) => {
    await page.goto(`${origin}/manage/?${LIFT}`);
    // While the log-in is under way, the credential lives for its request alone.
    await page.route('**/manage/?id=8&*', async (route) => {
      const credentials = (await context.cookies(`${origin}/manage/`)).filter(({ name }) => ['UserName', 'Password'].includes(name));
      assert.deepEqual(credentials.map(({ path, sameSite, secure }) => [path, sameSite, secure]),
        Array(2).fill(['/manage/', 'Strict', origin === https]));
      await route.continue();
    });
    await page.enterPassword();
    await page.getByRole('heading', { name: 'Lift control' }).waitFor();
    await page.unroute('**/manage/?id=8&*');
  };
  const sessionCookies = async () => (await context.cookies()).map(({ name, secure }) => [name, secure]).sort();

  await logIn(https);
  await logIn(http);
  assert.deepEqual(await sessionCookies(), [['SessionId', false], ['__Secure-SessionId', true]]);
  await page.goto(`${https}/manage/?${LIFT}`);
  await page.getByRole('heading', { name: 'Lift control' }).waitFor();
  await page.button('Log out').click();
  await page.locator('#login').waitFor();
  await logIn(https);
  await page.shot('https-by-name');

  // A page of another port of this name plants a log-out flag on the interface's path: it costs one log-out.
  const site = createServer((request, response) => {
    response.setHeader('set-cookie', 'LogOutCookieFlag=1; Path=/manage/; Max-Age=31536000');
    response.end('planted');
  });
  site.listen(0, '127.0.0.1');
  await once(site, 'listening');
  try {
    const planter = await context.newPage();
    await planter.goto(`http://${DEVICE_NAME}:${site.address().port}/`);
    await planter.close();
  } finally {
    site.close();
  }
  await page.goto(`${http}/manage/?${LIFT}`);
  await page.locator('#login').waitFor();
  await logIn(http);
  await page.goto(`${http}/manage/?${LIFT}`);
  await page.getByRole('heading', { name: 'Lift control' }).waitFor();
  assert.deepEqual((await context.cookies(`${http}/manage/`)).map(({ name }) => name).filter((name) => name === 'LogOutCookieFlag'), []);

  // Nor does another name that resolves to the device reach it, over either scheme, logged in or not.
  for (const origin of [`http://${OTHER_NAME}:${device.port}`, `https://${OTHER_NAME}:${device.port + 1}`]) {
    for (const path of ['/manage/?id=1', `/manage/?${LIFT}`, '/manage/?action=OpenDoor&UserName=door&Password=1']) {
      const answer = context.waitForEvent('response', (response) => response.url() === `${origin}${path}`);
      // Chromium shows a page of its own for an empty refusal.
      await page.goto(`${origin}${path}`).catch(() => {});
      assert.equal((await answer).status(), 421, origin + path);
    }
  }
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
  await page.field('ServerIP').fill(`lift.${'a'.repeat(64)}:80`);
  await page.button('Save').click();
  await page.locator('[name=ServerPort] + .error').waitFor();
  await page.locator('[name=ServerIP] + .error').waitFor();
  await page.shot('lift');
  await page.setViewportSize({ width: 375, height: 700 });
  await page.emulateMedia({ colorScheme: 'dark' });
  await page.shot('lift-phone');

  await page.field('ServerPort').fill('8080');
  await page.field('ServerIP').fill(`lift.${'a'.repeat(63)}:80`);
  device.ctl('set', 51, 260, 'set meanwhile');
  assert.equal(await page.save(), 'Saved.');
  assert.deepEqual([263, 258, 261, 21, 260, 257].map((key) => device.get(51, key)),
    [AWKWARD, '8080', 'kept', '9', 'set meanwhile', `lift.${'a'.repeat(63)}:80`]);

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

browserTest('good news goes by itself, and bad news stays below the header until it is closed', async ({ page, device }) => {
  await page.clock.install();
  await page.open(LIFT);
  const notice = page.locator('#notice');
  await page.field('ServerIP').fill('10.0.0.9');
  assert.equal(await page.save(), 'Saved.');
  await page.clock.runFor(7000);
  assert.equal(await notice.textContent(), '');
  assert.equal(await page.locator('#notices').isHidden(), true);

  device.ctl('set', 29, 5, 2);
  await page.field('ServerIP').fill('10.0.0.10');
  assert.match(await page.save(), /in a call/);
  await page.clock.runFor(600_000);
  assert.match(await notice.textContent(), /in a call/);
  const [header, shown] = await Promise.all([page.locator('header'), page.locator('#notices')].map((each) => each.boundingBox()));
  assert.ok(shown.y >= header.y + header.height, 'the header stays free');
  await page.getByRole('button', { name: 'Close the message' }).click();
  assert.equal(await notice.textContent(), '');
  assert.equal(await page.locator('#notices').isHidden(), true);
  device.ctl('set', 29, 5, 0);
});

browserTest('a new try takes away what the last one said', async ({ page, device }) => {
  await page.open(LIFT);
  const notice = page.locator('#notice');
  const refusedAtItsField = async () => {
    await page.field('ServerIP').fill('no address');
    await page.button('Save').click();
    await page.locator('[name=ServerIP] + .error').waitFor();
    assert.equal(await notice.textContent(), '');
  };
  await page.field('ServerIP').fill('10.0.0.9');
  assert.equal(await page.save(), 'Saved.');
  await refusedAtItsField();

  device.ctl('set', 29, 5, 2);
  await page.field('ServerIP').fill('10.0.0.10');
  assert.match(await page.save(), /in a call/);
  await refusedAtItsField();
  device.ctl('set', 29, 5, 0);
  await page.field('ServerIP').fill('10.0.0.10');
  assert.equal(await page.save(), 'Saved.');
});

browserTest('a save after the session has ended logs in where it stands, and then saves', async ({ page, device }) => {
  await page.open(LIFT);
  const endSession = () => page.context().addCookies([{ name: 'SessionId', value: 'noLongerKnown000', url: device.url }]);
  await endSession();
  await page.field('ServerIP').fill('10.0.0.9');
  await page.button('Save').click();
  const dialog = page.getByRole('dialog', { name: 'Log in' });
  await dialog.getByText('Your session has ended, and nothing was saved.').waitFor();
  assert.equal(device.get(51, 257), '');
  await page.shot('session-ended-save');
  await dialog.getByLabel('User name').fill('admin');
  await dialog.getByLabel('Password').fill('wrong');
  await page.button('Log in', dialog).click();
  await dialog.getByText('Wrong user name or password.').waitFor();
  await dialog.getByLabel('Password').fill(PASSWORD);
  assert.equal(await page.told(() => page.button('Log in', dialog).click()), 'Saved.');
  assert.equal(device.get(51, 257), '10.0.0.9');

  // Cancelled, the log-in leaves what was typed, unsaved.
  await endSession();
  await page.field('ServerIP').fill('10.0.0.10');
  await page.button('Save').click();
  assert.equal(await page.told(() => page.button('Cancel', dialog).click()), 'Your session has ended, and nothing was saved.');
  assert.equal(await page.field('ServerIP').inputValue(), '10.0.0.10');
  await page.button('Save').click();
  await dialog.getByLabel('User name').fill('admin');
  await dialog.getByLabel('Password').fill(PASSWORD);
  assert.equal(await page.told(() => page.button('Log in', dialog).click()), 'Saved.');
  assert.equal(device.get(51, 257), '10.0.0.10');

  // With nothing typed, the next poll finds the log-in page, which says why and leads back.
  await page.open('id=130&id=1');
  await endSession();
  await page.getByText('Your session has ended: it was idle for too long').waitFor();
  await page.enterPassword();
  await page.getByRole('heading', { name: 'Relays' }).waitFor();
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

// Another port of the same address is the same "site": the session cookie goes along with what its pages send.
browserTest('a page of another site may link to the interface, but acts for nobody', async ({ page, device }) => {
  const level = device.get(26, 160);
  const phone = device.pidOf('phone');
  const manage = `${device.url}/manage/`;
  const site = createServer((request, response) => {
    response.setHeader('content-type', 'text/html');
    response.end(`<!DOCTYPE html><a href="${manage}?${LIFT}">Lift</a>
      <img src="${manage}?id=6&id=1&Operation=GetDivContent&DivName=divReboot">
      <form method="post" action="${manage}?${SYSTEM_LOG}&RefRand=1234" target="_blank">
        <input name="Operation" value="Submit"><input name="cLogLevelForTuning" value="${level === '7' ? 2 : 7}">
        <button>Send</button>
      </form>`);
  });
  site.listen(0, '127.0.0.1');
  await once(site, 'listening');
  try {
    const refused = (address) => page.context().waitForEvent('response', (response) => response.url().includes(address) && response.status() === 403);
    const reboot = refused('DivName=divReboot');
    await page.goto(`http://127.0.0.1:${site.address().port}/`);
    await reboot;
    const post = refused(`${SYSTEM_LOG}&RefRand=1234`);
    await page.getByRole('button', { name: 'Send' }).click();
    await post;
    assert.equal(device.get(26, 160), level);

    await page.getByRole('link', { name: 'Lift' }).click();
    await page.getByRole('heading', { name: 'Lift control' }).waitFor();
    assert.equal(device.pidOf('phone'), phone, 'the device did not reboot');
  } finally {
    site.close();
  }

  // What the web server tells of the request's own origin, for browsers that send no Sec-Fetch-Site.
  const client = new Client(device);
  client.cookie = (await page.context().cookies()).map(({ name, value }) => `${name}=${value}`).join('; ');
  const status = async (path, headers, body) => (await client.send(path, body, { 'x-requested-with': 'XMLHttpRequest', ...headers })).status;
  for (const [origin, expected] of [[device.url, 200], [`http://127.0.0.1:${device.port + 1}`, 403], ['null', 403]]) {
    assert.equal(await status(`/manage/?${LIFT}&RefRand=7`, { origin }, 'Operation=Submit&cServerIP=10.0.0.1'), expected, origin);
  }
  writeFileSync(join(device.state, 'tmp/download/x.txt'), 'exported');
  for (const [site, expected] of [['same-origin', 200], ['none', 200], ['same-site', 403], ['cross-site', 403]]) {
    assert.equal(await status('/download/x.txt', { 'sec-fetch-site': site }), expected, site);
  }

  await page.open(SYSTEM_LOG);
  await page.field('LogLevelForTuning').selectOption('5');
  assert.equal(await page.save(), 'Saved.');
  assert.equal(device.get(26, 160), '5');

  await page.open(DIAL_PLAN);
  const rules = '<DialReplace><Rule Line="1" Name="Office" Prefix="9" Replace1="100"/></DialReplace>';
  await page.locator('[name=RuleFile]').setInputFiles({ name: 'rules.xml', mimeType: 'text/xml', buffer: Buffer.from(rules) });
  await page.button('Import').click();
  assert.equal(await page.told(() => page.answer('Continue')), 'The replace rules were imported.');
  const download = page.waitForEvent('download');
  await page.button('Export the replace rules').click();
  assert.ok(readFileSync(await (await download).path()).length > 0);
});

// Browsers keep cookies apart by host, not by port, and a link opened from a mail program comes from no page at all.
browserTest('a page on another port of the address cannot reboot, read the cookie or lock the admin out', async ({ page, device }) => {
  device.ctl('set', 51, 175, 1, 51, 177, 'door', 51, 178, '2468');
  const phone = device.pidOf('phone');
  const manage = `${device.url}/manage/`;
  const guesses = [1, 2, 3];
  const site = createServer((request, response) => {
    if (request.url === '/go') {
      response.writeHead(302, { location: `${manage}?id=6&id=1&Operation=GetDivContent&DivName=divReboot` });
      return response.end();
    }
    response.setHeader('content-type', 'text/html');
    response.end(`<!DOCTYPE html><a href="/go" target="_blank">Open</a>
      ${guesses.map((n) => `<form method="post" action="${manage}?id=7&id=1&RefRand=${n}">
        <input name="Operation" value="ModifyPwd"><input name="cUserName" value="admin">
        <input name="cCurrentPasswd" value="guess${n}"><input name="cNewPasswd" value="taken-over${n}"></form>`).join('')}
      ${request.url === '/codes' ? `<script>(async () => {
        for (const n of ${JSON.stringify(guesses)}) {
          await new Promise((tried) => Object.assign(new Image(), { onload: tried, onerror: tried, src: '${manage}?action=OpenDoor&UserName=door&Password=111' + n }));
        }
        document.title = 'tried';
      })();</script>` : ''}`);
  });
  site.listen(0, '127.0.0.1');
  await once(site, 'listening');
  const other = `http://127.0.0.1:${site.address().port}`;
  const context = page.context();
  const answered = (address, status) => context.waitForEvent('response', (response) => response.url().includes(address) && response.status() === status);
  try {
    const hostile = await context.newPage();
    await hostile.goto(`${other}/`);
    assert.equal(await hostile.evaluate(() => document.cookie), '', 'the session cookie is the device\'s alone');

    // As a link from a mail program opens it, and as one of the page's own links.
    const fromNowhere = await context.newPage();
    const reply = answered('DivName=divReboot', 403);
    // Chromium shows a page of its own for an empty refusal.
    await fromNowhere.goto(`${other}/go`).catch(() => {});
    assert.equal(await (await reply).request().headerValue('sec-fetch-site'), 'none');
    const refused = answered('DivName=divReboot', 403);
    await hostile.getByRole('link', { name: 'Open' }).click();
    await refused;
    // Nor may its script add the mark: the device allows no other origin to.
    const marked = await hostile.evaluate((address) => fetch(address, {
      method: 'POST', credentials: 'include', headers: { 'X-Requested-With': 'XMLHttpRequest', 'Content-Type': 'application/x-www-form-urlencoded' },
      body: 'Operation=GetDivContent&DivName=divReboot',
    }).then(() => 'sent', () => 'blocked'), `${manage}?id=6&id=1`);
    assert.equal(marked, 'blocked');
    await page.open(LIFT);
    await page.getByRole('heading', { name: 'Lift control' }).waitFor();

    // Guesses sent while the admin is logged out count for nothing; door codes count for door opening alone.
    await page.button('Log out').click();
    await page.locator('#login').waitFor();
    for (const n of guesses) {
      const guess = answered(`?id=7&id=1&RefRand=${n}`, 403);
      const tab = await context.newPage();
      await tab.goto(`${other}/`);
      // The page goes with its form.
      await tab.evaluate((i) => document.forms[i].submit(), n - 1).catch(() => {});
      await guess;
    }
    // One after another, since the device answers a door request at once, untried, while another waits for the phone.
    await hostile.goto(`${other}/codes`);
    await hostile.waitForFunction(() => document.title === 'tried');
    await page.enterPassword();
    await page.locator('body.ready #menu').waitFor({ state: 'attached' });
    const client = new Client(device);
    const open = async (code) => JSON.parse((await client.send(`/manage/?action=OpenDoor&UserName=door&Password=${code}`)).body).message;
    assert.equal(await open('2468'), 'Wrong Password', 'door opening is locked');
    assert.equal(device.pidOf('phone'), phone, 'the device did not reboot');
  } finally {
    site.close();
  }
});

browserTest('wrong door codes lock the address for door opening, and not for the log-in', async ({ page, device }) => {
  device.ctl('set', 51, 175, 1, 51, 177, 'door', 51, 178, '2468');
  const watch = spawn(join(ROOT, 'ctl'), ['--state', device.state, 'watch']);
  let seen = '';
  watch.stdout.on('data', (text) => (seen += text));
  const forwarded = () => seen.match(/^2 0xA00A5 .*$/gm) ?? [];
  try {
    await eventually(() => seen);
    const client = new Client(device);
    const open = async (code) => JSON.parse((await client.send(`/manage/?action=OpenDoor&UserName=door&Password=${code}`)).body).message;
    assert.equal(await open('2468'), 'OK');
    for (const code of ['1111', '1112', '1113']) assert.equal(await open(code), 'Wrong Password');
    await eventually(() => forwarded().length === 4);
    assert.equal(await open('2468'), 'Wrong Password', 'even the right code, from a locked address');

    await page.button('Log out').click();
    await page.enterPassword();
    await page.locator('body.ready #menu').waitFor({ state: 'attached' });
    assert.equal(await open('2468'), 'Wrong Password', 'a log-in clears no door code');
    assert.equal(forwarded().length, 4, 'nothing more was forwarded');
  } finally {
    watch.kill();
    await once(watch, 'exit');
  }
});
