import assert from 'node:assert/strict';
import { once } from 'node:events';
import { connect } from 'node:net';
import { browserTest } from './device.mjs';

const LIFT = 'id=130&id=5';
const MOST_PER_ADDRESS = 32;

/** A connection from another address of the loopback, which the web server tells apart from the browser's. */
async function connectFrom(device, address) {
  const socket = connect({ host: '127.0.0.1', port: device.port, localAddress: address });
  await once(socket, 'connect');
  socket.received = '';
  socket.on('data', (data) => (socket.received += data));
  socket.ended = once(socket, 'close').then(() => true);
  return socket;
}

const statusOf = async (socket) => {
  while (!socket.received.includes('\r\n')) await Promise.race([once(socket, 'data'), socket.ended]);
  return socket.received.split(' ')[1];
};

const closedWithin = (socket, ms) => Promise.race([socket.ended, new Promise((resolve) => setTimeout(resolve, ms, false))]);

browserTest('one address cannot hold the connections that another needs', async ({ page, device }) => {
  // Connections that say nothing at all count as much as those that keep a request's connection alive.
  const silent = await Promise.all(Array.from({ length: 20 }, () => connectFrom(device, '127.0.0.2')));
  const asking = [];
  const statuses = [];
  for (let i = 0; i < 40; ++i) {
    const socket = await connectFrom(device, '127.0.0.2');
    asking.push(socket);
    socket.write('GET /css/style.css HTTP/1.1\r\nHost: door\r\n\r\n');
    statuses.push(await statusOf(socket));
    if (statuses.at(-1) === '503') assert.equal(await closedWithin(socket, 2000), true, 'a refused connection stays open');
  }
  const kept = MOST_PER_ADDRESS - silent.length;
  assert.deepEqual(statuses, [...Array(kept).fill('200'), ...Array(40 - kept).fill('503')]);

  // Meanwhile the browser on its own address opens its pages with all their requests.
  await page.open(LIFT);
  await page.getByRole('heading', { name: 'Lift control' }).waitFor();
  await page.getByRole('link', { name: 'Status' }).click();
  await page.getByText('Simulated camera').waitFor();

  // And a connection that sends nothing is closed once it has waited for its header for 10 s.
  for (const socket of silent) assert.equal(await closedWithin(socket, 15_000), true, 'a silent connection stays open');
  for (const socket of asking) socket.destroy();
});
