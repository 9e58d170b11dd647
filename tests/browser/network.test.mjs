import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { connect } from 'node:tls';
import { PASSWORD, browserTest, eventually } from './device.mjs';

const PAGES = {
  networkB: 'id=2&id=1', networkA: 'id=2&id=2', rtsp: 'id=2&id=3', onvif: 'id=2&id=4', monitor: 'id=2&id=5',
  multicast: 'id=2&id=6', phoneTL: 'id=4&id=1', phonePref: 'id=4&id=9', phoneSMS: 'id=4&id=8',
  phoneMultiCast: 'id=4&id=11', security: 'id=7&id=1', securityA: 'id=7&id=2',
};

/** A self-signed certificate and its key, in one PEM file and apart. */
function makeCertificate(name) {
  const folder = mkdtempSync(join(tmpdir(), 'doorweb-cert-'));
  const [certificate, key] = [join(folder, 'certificate.pem'), join(folder, 'key.pem')];
  execFileSync('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:P-256', '-nodes', '-days', '30',
    '-subj', `/CN=${name}/O=Test issuer`, '-keyout', key, '-out', certificate], { stdio: 'ignore' });
  return { certificate, pem: Buffer.concat([readFileSync(certificate), readFileSync(key)]) };
}

/** The common name of the certificate that the device's HTTPS port shows. */
const servedName = (port) => new Promise((resolve, reject) => {
  const socket = connect({ host: '127.0.0.1', port, rejectUnauthorized: false }, () => {
    resolve(socket.getPeerCertificate().subject?.CN);
    socket.end();
  });
  socket.on('error', reject);
});

const verifies = (device, certificate) => {
  try {
    execFileSync('openssl', ['verify', '-CApath', join(device.state, 'config/Cert/Client'), certificate], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
};

browserTest('every page of the area shows its values at desktop and phone width', async ({ page }) => {
  for (const [name, path] of Object.entries(PAGES)) {
    await page.setViewportSize({ width: 1200, height: 900 });
    await page.open(path);
    await page.shot(`network-${name}`);
    await page.setViewportSize({ width: 375, height: 700 });
    await page.shot(`network-${name}-phone`);
  }
});

browserTest('a mask that does not fit is explained at its field, and a good one is stored', async ({ page, device }) => {
  await page.open(PAGES.networkB);
  await page.field('LANPortType').selectOption('1');
  await page.field('LANSubnetMask').fill('255.0.255.0');
  await page.button('Save').click();
  await page.locator('[name=LANSubnetMask] + .error').getByText('ones first').waitFor();
  await page.shot('network-networkB-bad-mask');
  assert.equal(device.get(17, 3), '255.255.255.0');

  await page.field('LANSubnetMask').fill('255.255.0.0');
  assert.equal(await page.save(), 'Saved.');
  await page.answer('Later');
  assert.deepEqual([1, 2, 3].map((key) => device.get(17, key)), ['1', '192.0.2.10', '255.255.0.0']);
});

browserTest('the own password is changed, and the new one logs in', async ({ page, device }) => {
  await page.open(PAGES.security);
  const form = page.locator('#change-password');
  assert.deepEqual(await form.locator('[name=UserName] option').allTextContents(), ['admin', 'user'], 'a choice of the two accounts');
  assert.equal(await form.locator('[name=UserName]').inputValue(), 'admin');
  await form.locator('[name=CurrentPasswd]').fill(PASSWORD);
  await form.locator('[name=NewPasswd]').fill('a new one & more');
  await form.locator('[name=Repeated]').fill('a new one & more');
  await page.button('Change password').click();
  await page.answer('Log in');
  await page.enterPassword(PASSWORD);
  await page.getByText('Wrong user name or password.').waitFor();
  await page.enterPassword('a new one & more');
  await page.getByRole('heading', { name: 'Web accounts' }).waitFor();
  assert.match(device.get(26, 325), /^pbkdf2-sha256\$/);
});

browserTest('after a factory reset the first password is changed from the log-in page', async ({ page, device }) => {
  device.ctl('set', 51, 13, 1);  // what a reset leaves, with the first password
  await page.open('id=1');
  const form = page.locator('#change-password');
  await page.locator('#first-password').waitFor();
  assert.deepEqual(await form.locator('[name=UserName] option').allTextContents(), ['admin', 'user']);
  await page.shot('network-first-password');
  await form.locator('[name=CurrentPasswd]').fill(PASSWORD);
  await form.locator('[name=NewPasswd]').fill(PASSWORD);
  await form.locator('[name=Repeated]').fill(PASSWORD);
  await page.button('Change password').click();
  await form.getByText('must differ').waitFor();
  await form.locator('[name=NewPasswd]').fill('7 chars');
  await form.locator('[name=Repeated]').fill('7 chars');
  await page.button('Change password').click();
  await form.locator('[name=NewPasswd] + .error').getByText('at least 8 characters').waitFor();

  await form.locator('[name=NewPasswd]').fill('chosen by me');
  await form.locator('[name=Repeated]').fill('chosen by me');
  assert.equal(await page.told(() => page.button('Change password').click()), 'The password was changed.');
  await page.enterPassword('chosen by me');
  await page.locator('body.ready #menu').waitFor({ state: 'attached' });
  await eventually(() => device.get(51, 13) === '0', 'the reset flag is lowered');
}, { loggedIn: false });

browserTest('the idle time is taken from a minute to 30 days, at its field and by the device', async ({ page, device }) => {
  await page.open(PAGES.security);
  const form = page.locator('form[data-settings]');
  const field = page.field('SessionTimeOutValue');
  assert.equal(await field.inputValue(), '14400');
  for (const wrong of ['59', '2592001', '90.5', '']) {
    await field.fill(wrong);
    await page.button('Save', form).click();
    await page.locator('[name=SessionTimeOutValue] + .error').waitFor();
  }
  for (const [width, name] of [[1366, 'network-security-idle-time'], [375, 'network-security-idle-time-phone']]) {
    await page.setViewportSize({ width, height: 900 });
    await page.shot(name);
  }
  assert.equal(device.get(26, 388), '14400');
  await field.fill('2592000');
  assert.equal(await page.save(form), 'Saved.');
  assert.equal(device.get(26, 388), '2592000');
});

browserTest('"user" is switched on only once it has a password of its own', async ({ page, device }) => {
  await page.open(PAGES.security);
  const form = page.locator('form[data-settings]');
  await page.field('UserAccountStatus').check();
  assert.match(await page.save(form), /still has the door station's first password\. Give "user" a password of its own first/);
  await page.shot('network-security-user-first-password');
  assert.equal(device.get(26, 1329), '0');

  device.ctl('set', 26, 328, 'its own secret');
  await page.open(PAGES.security);
  await page.field('UserAccountStatus').check();
  assert.equal(await page.save(form), 'Saved.');
  assert.equal(device.get(26, 1329), '1');
});

browserTest('the clock is set by hand without losing the session', async ({ page, device }) => {
  await page.open(PAGES.phoneTL);
  await page.field('TimeZoneName').selectOption('Asia/Kolkata');
  await page.field('ManualTime').fill('2031-07-04T09:05:07');
  assert.equal(await page.save(page.locator('#time')), 'Saved.');
  assert.deepEqual([device.get(26, 64), device.get(26, 65)], ['+5:30', 'Asia/Kolkata']);
  await page.locator('#system-time').getByText(/^09:0[5-9]/).waitFor();
  await page.open(PAGES.phoneTL);
  await page.getByRole('heading', { name: 'Time and language' }).waitFor();
  assert.match(await page.field('ManualTime').inputValue(), /^2031-07-04T09:/);
});

browserTest('client certificates are trusted until deleted, and a web one is served after the reboot', async ({ page, device }) => {
  const client = makeCertificate('trusted client');
  await page.open(PAGES.securityA);
  await page.locator('#client-upload [type=file]').setInputFiles(client.certificate);
  assert.equal(await page.told(() => page.button('Upload', page.locator('#client-upload')).click()), 'The client certificate was stored.');
  await page.locator('#certificates').getByText('trusted client').waitFor();
  assert.ok(verifies(device, client.certificate), 'OpenSSL finds it after the upload');

  await page.button('Delete').click();
  await page.answer('Delete');
  await page.locator('#certificates').getByText('trusted client').waitFor({ state: 'detached' });
  assert.ok(!verifies(device, client.certificate), 'and not after the delete');

  assert.equal(await servedName(device.port + 1), 'doorweb');
  const web = makeCertificate('door.example');
  await page.locator('form[data-upload=uploadWebCert] [type=file]').setInputFiles({ name: 'web.pem', mimeType: 'application/x-pem-file', buffer: web.pem });
  await page.button('Upload', page.locator('form[data-upload=uploadWebCert]')).click();
  await page.answer('Continue');
  await page.shot('network-securityA-uploaded');
  await page.answer('Reboot');
  await page.enterPassword();
  await page.getByRole('heading', { name: 'Certificates' }).waitFor();
  assert.equal(await servedName(device.port + 1), 'door.example');
});

browserTest('a change of the web server restarts it and the host, and the page finds its way back', async ({ page, device }) => {
  const before = ['lighttpd', 'fcgiserver.fcgi'].map(device.pidOf);
  await page.open(PAGES.networkA);
  await page.field('HttpPort').fill('8080');
  await page.button('Save').click();
  await page.enterPassword();
  await page.getByRole('heading', { name: 'Network services' }).waitFor();
  assert.equal(device.get(17, 145), '8080');
  const after = ['lighttpd', 'fcgiserver.fcgi'].map(device.pidOf);
  assert.ok(after.every((pid, i) => pid && pid !== before[i]), `${before} became ${after}`);
});
