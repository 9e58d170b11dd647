import assert from 'node:assert/strict';
import { once } from 'node:events';
import { readdirSync, statSync } from 'node:fs';
import { connect as connectHttp2 } from 'node:http2';
import { connect } from 'node:net';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { Client } from './client.mjs';
import { browserTest, deviceTest, eventually } from './device.mjs';

const LIFT = 'id=130&id=5';
const MOST_PER_ADDRESS = 32;
const MiB = 1 << 20;

/** A connection from another address of the loopback, which the web server tells apart from the browser's. */
async function connectFrom(device, address = '127.0.0.2') {
  const socket = connect({ host: '127.0.0.1', port: device.port, localAddress: address });
  await once(socket, 'connect');
  socket.received = '';
  socket.setEncoding('latin1'); // a character a byte
  socket.on('data', (data) => (socket.received += data));
  socket.on('error', () => {}); // a refused body is cut off while it is sent
  socket.ended = once(socket, 'close').then(() => true);
  return socket;
}

/** The status of the next whole answer on the connection; undefined when it closes first. */
async function statusOf(socket) {
  for (;;) {
    const end = socket.received.indexOf('\r\n\r\n');
    const head = socket.received.slice(0, end);
    const length = end + 4 + Number(head.match(/^Content-Length: *(\d+)/im)?.[1] ?? 0);
    if (end >= 0 && socket.received.length >= length) {
      socket.received = socket.received.slice(length);
      return head.split(' ')[1];
    }
    if ((await Promise.race([once(socket, 'data'), socket.ended])) === true) return undefined;
  }
}

const ask = (socket) => {
  socket.write('GET /css/style.css HTTP/1.1\r\nHost: door\r\n\r\n');
  return statusOf(socket);
};

const closedWithin = (socket, ms) => Promise.race([socket.ended, sleep(ms, false)]);
const count = (statuses) => statuses.reduce((counts, status) => ({ ...counts, [status]: (counts[status] ?? 0) + 1 }), {});

browserTest('one address keeps the connections that it was given, and cannot hold those that another needs', async ({ page, device }) => {
  // Connections that have not sent a header hold no place.
  const silent = await Promise.all(Array.from({ length: 20 }, () => connectFrom(device)));
  // Twice as many as may be served, all open before any of them asks: the first ones are served, and the refused
  // ones take no place from them, then or later.
  const many = await Promise.all(Array.from({ length: 2 * MOST_PER_ADDRESS }, () => connectFrom(device)));
  const statuses = await Promise.all(many.map(ask));
  assert.deepEqual(count(statuses), { 200: MOST_PER_ADDRESS, 503: MOST_PER_ADDRESS });
  const refused = many.filter((_, i) => statuses[i] === '503');
  for (const socket of refused) assert.equal(await closedWithin(socket, 2000), true, 'a refused connection stays open');
  const kept = many.filter((_, i) => statuses[i] === '200');
  for (let round = 0; round < 3; ++round) assert.deepEqual(count(await Promise.all(kept.map(ask))), { 200: MOST_PER_ADDRESS });

  // Refusals are answered a few dozen a second, however many come at once, so that a client that opens a new
  // connection the moment that one is refused cannot keep the web server refusing.
  const crowd = await Promise.all(Array.from({ length: 4 * MOST_PER_ADDRESS }, () => connectFrom(device)));
  let answered = 0;
  const answeredSoon = sleep(500).then(() => answered);
  const crowdStatuses = await Promise.all(crowd.map((socket) => ask(socket).finally(() => ++answered)));
  assert.deepEqual(count(crowdStatuses), { 503: crowd.length });
  assert.ok((await answeredSoon) < crowd.length, 'every refusal was answered within 500 ms');

  // Every place is taken, until one comes free.
  const late = await connectFrom(device);
  assert.equal(await ask(late), '503');
  kept.pop().destroy();
  await sleep(200);
  assert.equal(await ask(await connectFrom(device)), '200');

  // Meanwhile the browser on its own address opens its pages with all their requests.
  await page.open(LIFT);
  await page.getByRole('heading', { name: 'Lift control' }).waitFor();
  await page.getByRole('link', { name: 'Status' }).click();
  await page.getByText('Simulated camera').waitFor();

  // And a connection that sends nothing is closed once it has waited for its header for 10 s.
  for (const socket of silent) assert.equal(await closedWithin(socket, 15_000), true, 'a silent connection stays open');
  for (const socket of kept) socket.destroy();
});

/** Starts a post of `length` bytes, and sends the first `sent` of them. */
async function startPost(device, { length, sent, cookie }) {
  const socket = await connectFrom(device);
  const cookieLine = cookie ? `Cookie: ${cookie}\r\n` : '';
  socket.write(`POST /manage/?id=8 HTTP/1.1\r\nHost: doorweb\r\n${cookieLine}Content-Length: ${length}\r\n\r\n`);
  socket.write(Buffer.alloc(sent, 'a'));
  return socket;
}

deviceTest('a body is refused before it is spooled, when it has no session, or when the spool is full', async (device) => {
  const webUploads = join(device.state, 'tmp/webup');
  // A file may go between the listing and its look.
  const spooled = () => readdirSync(webUploads).reduce((sum, name) => sum + (statSync(join(webUploads, name), { throwIfNoEntry: false })?.size ?? 0), 0);

  // Without a session cookie, a body larger than a log-in gets 413 at once; the log-in's cookies are no session.
  for (const cookie of ['', 'UserName=admin; Password=0123456789abcdef0123456789abcdef']) {
    const socket = await startPost(device, { length: 70 * MiB, sent: MiB, cookie });
    assert.equal(await statusOf(socket), '413', cookie);
    assert.equal(spooled(), 0);
    socket.destroy();
  }
  await new Client(device).logIn(); // which posts no more than that

  // With a session cookie, even a made-up one, a body is taken while the spool has room for it, and no longer.
  const first = await startPost(device, { length: 70 * MiB, sent: 8 * MiB, cookie: 'SessionId=made-up' });
  await eventually(() => spooled() >= 8 * MiB);
  const second = await startPost(device, { length: 70 * MiB, sent: MiB, cookie: 'Lang=en; SessionId=made-up-too' });
  assert.equal(await statusOf(second), '503');
  assert.equal(await closedWithin(second, 2000), true, 'a connection with a refused body stays open');
  assert.ok(spooled() < 10 * MiB, `${spooled()} bytes spooled`);

  // A small post still passes, and once the first body has gone, a large one has room again.
  const small = await startPost(device, { length: 1000, sent: 1000, cookie: 'SessionId=made-up' });
  assert.equal(await statusOf(small), '200');
  small.destroy();
  first.destroy();
  await eventually(() => spooled() === 0);
  const third = await startPost(device, { length: 70 * MiB, sent: MiB, cookie: 'SessionId=made-up' });
  assert.equal(await closedWithin(third, 500), false, 'the spool stayed full');
  third.destroy();
  await eventually(() => spooled() === 0);

  // So too over HTTPS, where the browser's connection is HTTP/2.
  const session = connectHttp2(`https://127.0.0.1:${device.port + 1}`, { rejectUnauthorized: false });
  const headers = { ':method': 'POST', ':path': '/manage/?id=8', 'content-length': String(70 * MiB), cookie: 'SessionId=made-up' };
  const answers = [];
  for (const sent of [8 * MiB, MiB]) {
    const stream = session.request(headers);
    stream.on('response', (response) => answers.push(response[':status']));
    stream.on('error', () => {});
    stream.write(Buffer.alloc(sent));
    await sleep(500);
  }
  assert.deepEqual(answers, [503]);
  assert.ok(spooled() >= 8 * MiB, `${spooled()} bytes spooled`);
  session.destroy();
});
