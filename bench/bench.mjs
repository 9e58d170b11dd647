// See bench/run. Requests go through lighttpd, one after another on one connection, and wrk counts them.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { Client } from '../tests/browser/client.mjs';
import { Device, ROOT, eventually, freePorts, pagePaths } from '../tests/browser/device.mjs';

const RELEASE = join(ROOT, 'build/release');
const RELAYS = 'id=130&id=1';
const ROUNDS = 5;

const report = (what, figure, aim) => console.log(`${what.padEnd(68)}${figure.padStart(10)}   ${aim}`);
const median = (numbers) => [...numbers].sort((a, b) => a - b)[numbers.length >> 1];

/** The number of requests answered in one second. */
function rate(client, path) {
  const output = execFileSync('wrk', ['-c1', '-t1', '-d1s', '-H', `Cookie: ${client.cookie}`, `http://127.0.0.1:${client.port}/manage/?${path}`]).toString();
  assert.doesNotMatch(output, /Non-2xx|Socket errors/);
  return Number(output.match(/Requests\/sec: *([\d.]+)/)[1]);
}

/** The two take turns, so that both meet the same machine. */
const ratio = (first, second) => median(Array.from({ length: ROUNDS }, () => first() / second()));

const anonymousKiB = (pid) => Number(readFileSync(`/proc/${pid}/status`, 'utf8').match(/RssAnon:\s*(\d+)/)[1]);

async function withDevice(measure) {
  const device = new Device();
  try {
    await device.start();
    await measure(await new Client(device).logIn(), device);
  } finally {
    await device.remove();
  }
}

/** The same device and web server, with the bare responder in the place of the host. */
async function withBareResponder(measure) {
  const port = await freePorts();
  const sandbox = spawn(join(RELEASE, 'app/bin/listen'), [port, join(ROOT, 'simulator/sandbox'), join(RELEASE, 'app'), '-', '--as-pid-1',
    '--ro-bind', join(RELEASE, 'bare_responder'), '/app/bin/fcgiserver.fcgi', '--', '/app/bin/init'], { stdio: ['ignore', 'ignore', 'inherit'] });
  try {
    const client = new Client({ port });
    await eventually(() => client.send('/manage/?bytes=1').catch(() => false));
    await measure(client);
  } finally {
    sandbox.kill('SIGKILL');
  }
}

async function relayPage(client) {
  const { body } = await client.send(`/manage/?${RELAYS}`);
  assert.doesNotMatch(body.toString(), /hcLoginStatus/);
  await withBareResponder((bare) => {
    const share = ratio(() => rate(client, RELAYS), () => rate(bare, `bytes=${body.length}`));
    report(`Relay page's rate, against a bare responder of its ${body.length} bytes`, share.toFixed(2), 'at least 0.6');
  });
}

async function hostMemory(client, device) {
  const host = device.pidOf('fcgiserver.fcgi');
  const paths = pagePaths();
  for (const path of paths) await client.get(path);
  report("Host's own memory after every page", `${anonymousKiB(host)} KiB`, 'at most 4096');

  const serve = (count) => {
    for (let served = 0, i = 0; served < count; ++i) served += rate(client, paths[i % paths.length]);
  };
  for (const path of paths) await client.get(path);
  const before = anonymousKiB(host);
  serve(100_000);
  assert.equal(device.pidOf('fcgiserver.fcgi'), host);
  report('  its growth over 100,000 requests', `${anonymousKiB(host) - before} KiB`, 'none');
}

for (const measure of [relayPage, hostMemory]) await withDevice(measure);
