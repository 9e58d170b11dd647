import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { browserTest, eventually } from './device.mjs';

const FIRMWARE = 'id=6&id=1';
const BACKUP = 'id=6&id=2';
const LIFT = 'id=130&id=5';
const RESTART = { timeout: 180_000 };

async function chooseImage(page, device, { damaged = false, size = 8 << 20 } = {}) {
  const image = device.ctlBytes('firmware', '2.0.0', size);
  if (damaged) image[4 << 20] ^= 1;
  const path = join(device.state, 'new.rom');
  writeFileSync(path, image);
  await page.open(FIRMWARE);
  await page.locator('[name=image]').setInputFiles(path);
  await page.button('Upgrade').click();
  await page.answer('Upgrade');
}

browserTest('an upgrade shows its progress, reboots and comes back with the new firmware', async ({ page, device }) => {
  // bench/run measures what a 60 MiB image costs the host's memory.
  await chooseImage(page, device, { size: 60 << 20 });
  await page.locator('dialog progress').waitFor();
  await page.shot('firmware-upgrading');
  await page.locator('#login').waitFor(RESTART);
  assert.equal(await page.locator('#done[role=status]').textContent(), 'The firmware of new.rom was installed, and the door station has restarted.');
  for (const [width, name] of [[1366, 'firmware-done'], [375, 'firmware-done-phone']]) {
    await page.setViewportSize({ width, height: 700 });
    await page.shot(name);
  }
  await page.setViewportSize({ width: 1200, height: 900 });
  await page.enterPassword();
  await page.getByRole('link', { name: 'Status' }).click();
  await page.locator('[data-value=FirmwareVersion]', { hasText: '2.0.0' }).waitFor();
  assert.equal(device.get(29, 2), '2.0.0');
});

browserTest('a damaged image ends in a clear failure, and a reboot leads back to the old firmware', async ({ page, device }) => {
  await chooseImage(page, device, { damaged: true });
  await page.getByText('The firmware upgrade failed').waitFor(RESTART);
  await page.getByText('The image is damaged').waitFor();
  await page.shot('firmware-failed');
  // A call takes the device status for its time, and frees it at its end.
  const call = () => {
    try {
      return device.ctl('call', 1001, 'Visitor') !== undefined;
    } catch {
      return false; // the phone process has not started again yet
    }
  };
  await eventually(call, 'a call');
  device.ctl('hangup');
  const failed = page.getByText('The firmware upgrade failed');
  await eventually(async () => (await page.reload(), await failed.isVisible()), 'the failure after the call');
  await page.button('Reboot').click();
  await page.answer('Reboot');
  await page.locator('#login').waitFor(RESTART);
  await page.enterPassword();
  await page.getByRole('link', { name: 'Status' }).click();
  await page.locator('[data-value=FirmwareVersion]', { hasText: '1.0.0' }).waitFor();
});

browserTest('a backup survives a factory reset and brings the settings and lists back', async ({ page, device }) => {
  await page.open(LIFT);
  await page.field('ServerIP').fill('10.1.2.3');
  assert.equal(await page.save(), 'Saved.');
  const cards = join(device.state, 'config/Door/Key/ICKey.xml');
  writeFileSync(cards, '<ICKeys><Key ID="1" Code="1234"/></ICKeys>');

  await page.open(BACKUP);
  await page.shot('backup');
  assert.match(await page.told(() => page.button('Encrypted configuration backup').click()), /needs the common AES key/);
  for (const [width, name] of [[1366, 'backup-no-key'], [375, 'backup-no-key-phone']]) {
    await page.setViewportSize({ width, height: 900 });
    await page.shot(name);
  }
  await page.setViewportSize({ width: 1200, height: 900 });
  const download = page.waitForEvent('download');
  await page.button('Plain configuration backup').click();
  const backup = join(device.state, 'backup.tgz');
  await (await download).saveAs(backup);

  await page.open(FIRMWARE);
  await page.button('Reset to factory settings').click();
  await page.answer('Reset');
  await page.locator('#login').waitFor(RESTART);
  assert.equal(await page.locator('#done').textContent(), 'The door station was reset to its factory settings.');
  await page.enterPassword();
  await page.locator('body.ready #menu').waitFor({ state: 'attached' });
  assert.equal(device.get(51, 257), '');

  await page.open(BACKUP);
  await page.locator('form[data-upload] [type=file]').setInputFiles(backup);
  await page.button('Restore').click();
  await page.answer('Continue');
  await page.locator('#login').waitFor(RESTART);
  assert.equal(await page.locator('#done').textContent(), 'The configuration of backup.tgz was restored.');
  await page.reload();
  await page.locator('#login').waitFor();
  assert.equal(await page.locator('#done').isHidden(), true, 'said once');
  await page.enterPassword();
  await page.locator('body.ready #menu').waitFor({ state: 'attached' });
  await page.open(LIFT);
  assert.equal(await page.field('ServerIP').inputValue(), '10.1.2.3');
  execFileSync('grep', ['-q', 'Code="1234"', cards]);
});

browserTest('a ping shows its output as it comes, and the capture holds what it sent', async ({ page, device }) => {
  await page.open(BACKUP);
  assert.equal(await page.told(() => page.button('Start').click()), 'Capturing.');

  await page.open('id=6153');
  const ping = async (destination) => {
    await page.field('PingDestination').fill(destination);
    await page.button('Ping').click();
  };
  // Nothing answers at the gateway, so its requests only show in the capture.
  await ping('192.0.2.1');
  await page.locator('#ping-output', { hasText: '100% packet loss' }).waitFor();
  await ping('127.0.0.1');
  await page.locator('#ping-output', { hasText: 'seq=0' }).waitFor();
  assert.doesNotMatch(await page.locator('#ping-output').textContent(), /packets transmitted/);
  await page.locator('#ping-output', { hasText: 'packets transmitted' }).waitFor();
  await page.shot('ping');

  await page.open(BACKUP);
  assert.equal(await page.told(() => page.button('Stop').click()), 'The capture has stopped.');
  const download = page.waitForEvent('download');
  await page.button('Download the capture').click();
  const capture = join(device.state, 'phone.pcap');
  await (await download).saveAs(capture);
  const read = execFileSync('tcpdump', ['-nn', '-r', capture], { stdio: ['ignore', 'pipe', 'ignore'] }).toString();
  assert.match(read, /192\.0\.2\.10 > 192\.0\.2\.1: ICMP echo request/);
});

browserTest('the maintenance pages at desktop and phone width', async ({ page, device }) => {
  device.ctl('send', '0xF0002', 0, 0, '\x05');
  const pages = { firmware: FIRMWARE, backup: BACKUP, syslog: 'id=6&id=3', custom: 'id=10', audio: 'id=734', internal: 'id=6153', webphone: 'id=11' };
  for (const [name, path] of Object.entries(pages)) {
    await page.setViewportSize({ width: 1200, height: 900 });
    await page.open(path);
    if (name === 'syslog') await page.button('Processes and load').click(), await page.locator('#log:not([hidden])').waitFor();
    if (name === 'webphone') {
      for (const key of ['4', '2', 'OK']) await page.button(key).click();
      await page.locator('#display', { hasText: 'Calling' }).waitFor();
      await page.locator('[data-led="0"][data-state="1"]').waitFor();
    }
    await page.shot(`${name}`);
    await page.setViewportSize({ width: 375, height: 700 });
    await page.shot(`${name}-phone`);
  }
});

browserTest('provisioning at once is followed to its end, which says that nothing was fetched', async ({ page }) => {
  await page.open(BACKUP);
  assert.equal(await page.told(() => page.button('Provision now').click()), 'Provisioning failed: No provisioning server is set.');
  await page.field('ManualUpdateURL').fill('http://192.0.2.1/door.cfg');
  assert.equal(await page.save(), 'Saved.');
  assert.match(await page.told(() => page.button('Provision now').click()), /Nothing was fetched: http:\/\/192\.0\.2\.1\/door\.cfg could not be reached/);
});
