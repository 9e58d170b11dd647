// The device as a whole: ./run, ./ctl, init, the host and the web server.
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { once } from 'node:events';
import { existsSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import test from 'node:test';
import { Client, sessionCookieOf } from './client.mjs';
import { Device, ROOT, deviceTest, eventually, freePorts } from './device.mjs';

const LIFT = 'id=130&id=5';

deviceTest('a power cut keeps what was saved, and only that', async (device) => {
  const client = await new Client(device).logIn();
  assert.equal((await client.post(LIFT, { cServerIP: 'saved' })).UploadFileResult, '0');
  device.ctl('set', 51, 257, 'changed', 24, 805, 'never saved', 29, 5, 2);
  writeFileSync(join(device.state, 'tmp/left-over'), '');

  await device.stop('SIGKILL');
  await device.start({ DOORWEB_PASSWORD: 'only counts at the first start' });
  assert.deepEqual([device.get(51, 257), device.get(24, 805), device.get(29, 5)], ['saved', '', '0']);
  assert.match(device.ctl('dump', '--saved'), /^51\t257\tsaved$/m);
  assert.ok(!readdirSync(join(device.state, 'tmp')).includes('left-over'));
  await new Client(device).logIn();
});

test('the first password is made at random, and Ctrl-C leaves nothing running', async () => {
  const device = new Device();
  try {
    await device.start({});
    await new Client(device).logIn(device.output.match(/"admin": (\w{14})\n/)[1]);
    const processes = device.processes();
    assert.deepEqual(processes.map(({ name }) => name).sort(), ['autop', 'fcgiserver.fcgi', 'init', 'lighttpd', 'phone', 'sip', 'syslog']);

    await device.stop('SIGINT');
    assert.deepEqual(await device.ended, [0, null]);
    for (const { pid } of processes) assert.throws(() => process.kill(pid, 0));
    assert.match(spawnSync(join(ROOT, 'ctl'), ['--state', device.state, 'get', '29', '5']).stderr.toString(), /no device is running/);
  } finally {
    await device.remove();
  }
});

test('a device whose port is taken does not start, and leaves no state folder behind', async () => {
  const port = await freePorts();
  const taken = createServer().listen(port, '127.0.0.1');
  await once(taken, 'listening');
  const state = join(tmpdir(), `doorweb-taken-${port}`);
  try {
    const run = spawnSync(join(ROOT, 'run'), ['--state', state, '--port', String(port)], { timeout: 60_000 });
    assert.equal(run.status, 1);
    assert.match(run.stderr.toString(), new RegExp(`cannot listen on port ${port}: Address already in use\nrun: the device did not start`));
    assert.equal(existsSync(state), false);
  } finally {
    taken.close();
    rmSync(state, { recursive: true, force: true });
  }
});

deviceTest('init restarts the host and the web server', async (device) => {
  for (const [name, signal] of [['fcgiserver.fcgi', 'SIGTERM'], ['fcgiserver.fcgi', 'SIGKILL'], ['lighttpd', 'SIGKILL']]) {
    const before = device.pidOf(name);
    process.kill(before, signal);
    await eventually(() => device.pidOf(name) && device.pidOf(name) !== before);
    await eventually(() => new Client(device).logIn().catch(() => false));
  }
});

deviceTest('./ctl watch follows the bus, also across a reboot', async (device) => {
  const watch = spawn(join(ROOT, 'ctl'), ['--state', device.state, 'watch']);
  let seen = '';
  watch.stdout.on('data', (text) => (seen += text));
  try {
    await eventually(() => seen);
    device.ctl('send', '0xF0003', 1, -2);
    const phone = device.pidOf('phone');
    await (await new Client(device).logIn()).post('id=9', {}, 'ForceReboot');
    await eventually(() => device.pidOf('phone') && device.pidOf('phone') !== phone);
    const client = await new Client(device).logIn();
    await eventually(async () => (await client.post(LIFT, { cServerPort: 1 })) && seen.includes('all 0x1 51 0\n'));
    assert.match(seen, /^watching\n4 0xF0003 1 -2\nall 0x3 0 0\n/);
  } finally {
    watch.kill();
    await once(watch, 'exit');
  }
});

deviceTest('downloads and photos are for logged-in browsers only', async (device) => {
  execFileSync('mkdir', ['-p', join(device.state, 'mnt/sdcard/profiles')]);
  for (const file of ['tmp/download/x.js', 'mnt/sdcard/profiles/x.js']) writeFileSync(join(device.state, file), 'secret');
  const stranger = new Client(device);
  const poller = new Client(device);
  poller.cookie = sessionCookieOf(await poller.send('/manage/?id=6&id=1', 'Operation=GetDivContent&DivName=divRebootStatus'));
  assert.ok(poller.cookie);
  const client = await new Client(device).logIn();

  for (const path of ['/download/x.js', '/contactPhoto/x.js', '//download/x.js', '/js/..%2fdownload/x.js', '/%64ownload/x.js']) {
    for (const outsider of [stranger, poller]) assert.equal((await outsider.send(path)).status, 403, path);
    const { body, headers } = await client.send(path);
    assert.deepEqual([body.toString(), headers['content-type'], headers['cache-control']], ['secret', 'application/octet-stream', 'no-store']);
  }
});

deviceTest('the web server guards and limits what it serves', async (device) => {
  const client = await new Client(device).logIn();
  const { headers } = await client.send('/manage/?id=1');
  assert.match(headers['content-security-policy'], /script-src 'self' 'sha256-[^ ]+';.*frame-ancestors 'none'/);
  assert.deepEqual([headers['cache-control'], headers['x-content-type-options']], ['no-store', 'nosniff']);
  assert.match((await client.send('/js/page.js')).headers['cache-control'], /max-age/);
  assert.equal((await client.send('/')).headers.location, '/manage/?id=1');
  assert.equal((await client.send('/manage/?id=77')).status, 404);

  assert.equal((await client.send(`/manage/?${LIFT}`, `Operation=Submit&cServerIP=${'x'.repeat(1 << 20)}`)).status, 413);
  assert.equal((await client.send(`/manage/?${LIFT}`, '', { 'content-length': (80 << 20) + 1 })).status, 413);
  assert.equal(device.get(51, 257), '');
  assert.doesNotMatch(readFileSync(join(device.state, 'tmp/Messages'), 'utf8'), /load servlet/);
});
