// See bench/run. Requests go through lighttpd, one after another on one connection, and wrk counts them.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { once } from 'node:events';
import { readFileSync } from 'node:fs';
import { connect } from 'node:net';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { Client } from '../tests/browser/client.mjs';
import { Device, ROOT, eventually, freePorts, pagePaths } from '../tests/browser/device.mjs';

const RELEASE = join(ROOT, 'build/release');
const RELAYS = 'id=130&id=1';
// A single second on a shared machine can be far off either way; the median of many is not.
const ROUNDS = 15;

const CHECK = join(ROOT, 'build/check');
const FIRMWARE = 'id=6&id=1';
const LOGIN = 'id=8';

const report = (what, figure, aim) => console.log(`${what.padEnd(72)}${figure.padStart(10)}   ${aim}`);
const median = (numbers) => [...numbers].sort((a, b) => a - b)[numbers.length >> 1];

/** The number of requests answered in one second. */
function rate(client, path) {
  const output = execFileSync('wrk', ['-c1', '-t1', '-d1s', '-H', `Cookie: ${client.cookie}`, `http://127.0.0.1:${client.port}/manage/?${path}`]).toString();
  assert.doesNotMatch(output, /Non-2xx|Socket errors/);
  return Number(output.match(/Requests\/sec: *([\d.]+)/)[1]);
}

/** The two take turns, so that both meet the same machine. */
const ratio = (first, second) => median(Array.from({ length: ROUNDS }, () => first() / second()));

/** The process's own memory, or undefined once it has ended. */
function anonymousKiB(pid) {
  try {
    return Number(readFileSync(`/proc/${pid}/status`, 'utf8').match(/RssAnon:\s*(\d+)/)[1]);
  } catch {
    return undefined;
  }
}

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
  // Memory grows by pages of 4 KiB, so one page is the least growth that shows at all, and a leak of a single byte a
  // request would show as 24 of them.
  report('  its growth over 100,000 requests', `${anonymousKiB(host) - before} KiB`, 'at most 4');
}

/** The scripts and style sheets that a page names, and the modules that those import, each counted once. */
async function scriptAndStyle(client, path) {
  const seen = new Set();
  let bytes = 0;
  const load = async (url) => {
    if (seen.has(url.pathname)) return;
    seen.add(url.pathname);
    const { status, body } = await client.send(url.pathname + url.search);
    assert.equal(status, 200, url.pathname);
    bytes += body.length;
    if (!url.pathname.endsWith('.js')) return;
    for (const [, from, bare] of body.toString().matchAll(/^(?:import|export)\b[^'"]*?from\s*['"]([^'"]+)['"]|^import\s*['"]([^'"]+)['"]/gm)) {
      await load(new URL(from ?? bare, url));
    }
  };
  const page = new URL(`http://127.0.0.1:${client.port}/manage/?${path}`);
  const { body } = await client.send(page.pathname + page.search);
  const html = body.toString();
  const named = [...html.matchAll(/<script[^>]*\ssrc=['"]?([^'" >]+)/g), ...html.matchAll(/<link rel="?stylesheet"?[^>]*\shref=['"]?([^'" >]+)/g)];
  for (const [, src] of named) await load(new URL(src, page));
  // page.js loads what saving settings takes only for a page that has settings, and then always.
  if (html.includes('data-settings')) await load(new URL('/js/forms.js', page));
  // forms.js in its turn loads what labels the cells of a table of fields, for a settings form that has one.
  if (/<form[^>]*data-settings(?:(?!<\/form>)[^])*<thead/.test(html)) await load(new URL('/js/fieldTables.js', page));
  return bytes;
}

async function pageWeights(client) {
  let heaviest = { bytes: 0 };
  for (const path of pagePaths()) {
    const bytes = await scriptAndStyle(client, path);
    if (bytes > heaviest.bytes) heaviest = { bytes, path };
  }
  report(`Script and style of the heaviest page (${heaviest.path}), unminified`, `${(heaviest.bytes / 1024).toFixed(1)} KiB`, 'at most 48');
}

/** A firmware image goes to the upgrader as it arrives; the host keeps none of it. The device reboots after it. */
async function firmwareUpload(client, device) {
  const image = device.ctlBytes('firmware', '2.0.0', 60 << 20);
  await client.fragment(FIRMWARE, 'divStartUpgrade');
  let UpgradeStatus;
  const rise = await peakRise(device.pidOf('fcgiserver.fcgi'), async () => {
    ({ UpgradeStatus } = await client.postFile(FIRMWARE, '&Operation=Upgrade&', 'new.rom', image));
    // Until the reboot ends the host, or a little while after the answer.
    await sleep(5000);
  });
  assert.ok(UpgradeStatus !== undefined, 'the upgrade had no answer');
  report("A 60 MiB firmware upload's rise of the host's own memory", `${rise} KiB`, 'below 1024');
}

/** Samples the host's own memory every 5 ms while `during` runs, and reports its peak, less its value before. */
async function peakRise(host, during) {
  const before = anonymousKiB(host);
  let peak = before;
  let sampling = true;
  const sampler = (async () => {
    for (let now; sampling && (now = anonymousKiB(host)) !== undefined; await sleep(5)) peak = Math.max(peak, now);
  })();
  try {
    await during();
  } finally {
    sampling = false;
    await sampler;
  }
  return peak - before;
}

// Each page that takes files, with a kind and a name that it takes.
const UPLOADS = [
  ['Relays, card file', 'id=130&id=1', 'RFkey', 'cards.xml'],
  ['Cards', 'id=130&id=19', 'RFkey', 'keys.xml'],
  ['PINs', 'id=130&id=20', 'PrivateKey', 'keys.xml'],
  ['Schedules', 'id=130&id=21', 'ScheduleFile', 'schedules.xml'],
  ['Access log', 'id=130&id=22', 'DoorLog', 'log.xml'],
  ['Users, user archive', 'id=130&id=18', 'UserData', 'users.tgz'],
  ['Import and export, contacts', 'id=130&id=23', 'Contacts', 'book.xml'],
  ['Import and export, settings file', 'id=130&id=23', 'Config', 'settings.cfg'],
  ['Import and export, card file', 'id=130&id=23', 'RFkey', 'keys.xml'],
  ['Import and export, screensaver', 'id=130&id=23', 'SendImage1', 'image.jpg'],
  ['Import and export, contact photos', 'id=130&id=23', 'ContactProfile', 'photos.zip'],
  ['Phone book', 'id=5&id=1', 'Contacts', 'book.xml'],
  ['Dial plan', 'id=4&id=7', 'Rules', 'rules.xml'],
  ['Ring tones', 'id=4&id=5', 'Tone.wav', 'tone.wav'],
  ['Voice, ring-back tone', 'id=4&id=3', 'UploadRingBack', 'ringback.wav'],
  ['Certificates', 'id=7&id=2', 'uploadWebCert', 'web.pem'],
  ['Network, VPN', 'id=2&id=2', 'VPNConfig.tar', 'vpn.tgz'],
  ['Motion detection', 'id=130&id=9', 'Motion', 'motion.bin'],
  ['Web customisation, display texts', 'id=10', 'LCD', 'lcd.txt'],
  ['Provisioning, backup', 'id=6&id=2', 'ConfigFile', 'backup.tgz'],
];

/** A file of the web server's largest request, to each page in turn and then to all at once. */
async function uploadMemory(client, device) {
  const file = Buffer.alloc((80 << 20) - 4096, 'x');
  const host = device.pidOf('fcgiserver.fcgi');
  // An upload that the web server refuses may be cut off while it is still being sent.
  const answered = ([, path, kind, name]) =>
    client.upload(path, kind, name, file).then(({ UploadFileResult }) => UploadFileResult !== undefined, () => false);
  const upload = async (each) => assert.ok(await answered(each), `${each[1]} ${each[2]}: no answer`);
  report("An 80 MiB upload's rise of the host's own memory, to each page", '', '');
  for (const each of UPLOADS) report(`  ${each[0]}`, `${await peakRise(host, () => upload(each))} KiB`, 'below 1024');
  // The web server holds the bodies of one firmware image at a time, and refuses the others before they are read.
  let taken = 0;
  const rise = await peakRise(host, async () => (taken = (await Promise.all(UPLOADS.map(answered))).filter(Boolean).length));
  assert.ok(taken > 0, 'no upload was taken');
  report(`  to all of them at once (${taken} taken, the others refused unread)`, `${rise} KiB`, 'below 1024');
  assert.equal(device.pidOf('fcgiserver.fcgi'), host);
}

/** The time that one request from another address takes, on a connection of its own, in ms. */
async function answerTime(port) {
  const start = process.hrtime.bigint();
  const socket = connect({ host: '127.0.0.1', port, localAddress: '127.0.0.2' });
  socket.write(`GET /manage/?${LOGIN} HTTP/1.1\r\nHost: doorweb\r\nConnection: close\r\n\r\n`);
  const answer = Buffer.concat(await socket.toArray()).toString();
  assert.match(answer, /^HTTP\/1.1 200 /);
  return Number(process.hrtime.bigint() - start) / 1e6;
}

/** For 4 s, wrk asks for the log-in page on `connections` from 127.0.0.1: its answers of 200 a second, and the median
 * answer time of another address meanwhile. */
async function flood(port, connections) {
  const wrk = spawn('wrk', [`-c${connections}`, '-t2', '-d4s', `http://127.0.0.1:${port}/manage/?${LOGIN}`]);
  let output = '';
  wrk.stdout.on('data', (text) => (output += text));
  let running = true;
  const ended = once(wrk, 'exit').then(() => (running = false));
  await sleep(300);
  const times = [];
  while (running) times.push(await answerTime(port));
  await ended;
  const [, requests, seconds] = output.match(/(\d+) requests in ([\d.]+)s/);
  const refused = Number(output.match(/Non-2xx or 3xx responses: (\d+)/)?.[1] ?? 0);
  return { served: (requests - refused) / seconds, median: median(times) };
}

/** A client with twice the connections that an address may hold, against one with as many as it may. */
async function connectionLimit(client) {
  const shares = [];
  const slowdowns = [];
  for (let round = 0; round < 3; ++round) {
    const many = await flood(client.port, 64);
    const allowed = await flood(client.port, 32);
    shares.push(many.served / allowed.served);
    slowdowns.push(many.median / allowed.median);
  }
  report('64 connections from one address: answers of 200, against 32 connections', median(shares).toFixed(2), 'at least 0.5');
  report("  another address's median answer time then, against beside 32", `${median(slowdowns).toFixed(2)}x`, 'at most 2x');
}

/** The figures of a program that drives the library on a device in memory. */
function inMemory(program) {
  const output = execFileSync(join(ROOT, 'tests/in-sandbox'), [join(CHECK, 'app'), join(CHECK, 'bench', program)]).toString();
  for (const [, what, figure, aim] of output.matchAll(/^row\t(.*)\t(.*)\t(.*)$/gm)) report(what, figure, aim);
}

report('What', 'Figure', 'Aim');
await withDevice(relayPage);
await withDevice(connectionLimit);
await withDevice(async (client, device) => {
  await pageWeights(client);
  await hostMemory(client, device);
});
inMemory('access_bench');
inMemory('session_bench');
await withDevice(uploadMemory);
await withDevice(firmwareUpload);
