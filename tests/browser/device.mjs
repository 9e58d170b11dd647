// A device started with ./run, and Chromium in front of it.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import test from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';

export const ROOT = fileURLToPath(new URL('../..', import.meta.url));
export const PASSWORD = 'first pässword&=';
/** The device's host name, which the browsers of the tests resolve to it, and another name that they resolve to it too. */
export const DEVICE_NAME = 'doorweb';
export const OTHER_NAME = 'evil.test';

/** The path of every page, from the tree of views. */
export function pagePaths() {
  const parents = [];
  const tags = readFileSync(join(ROOT, 'web/views.xml'), 'utf8').matchAll(/<\/servlet>|<servlet dispatcher="(\w+)" id="(\d+)"/g);
  return [...tags].flatMap(([, dispatcher, id]) => {
    if (dispatcher === 'false') return [[...parents, `id=${id}`].join('&')];
    if (id) parents.push(`id=${id}`);
    else parents.pop();
    return [];
  });
}

const isFree = (port) => new Promise((resolve) => {
  const probe = createServer().once('error', () => resolve(false));
  probe.listen(port, '127.0.0.1', () => probe.close(() => resolve(true)));
});

export async function freePorts() {
  for (;;) {
    const port = 10000 + 2 * Math.floor(Math.random() * 10000);
    // Chromium refuses to reach 10080, as it does a few other well-known ports.
    if (port !== 10080 && (await isFree(port)) && (await isFree(port + 1))) return port;
  }
}

/** Resolves to what `condition` gives once that is true. */
export async function eventually(condition, what = String(condition)) {
  for (const deadline = Date.now() + 60_000; Date.now() < deadline; await sleep(50)) {
    const result = await condition();
    if (result) return result;
  }
  return assert.fail(`never came true: ${what}`);
}

export class Device {
  state = mkdtempSync(join(tmpdir(), 'doorweb-'));
  output = '';

  async start(environment = { DOORWEB_PASSWORD: PASSWORD }) {
    this.port ??= await freePorts();
    this.url = `http://127.0.0.1:${this.port}`;
    this.output = '';
    // In a process group of its own, and yet it does not outlive a test that is killed.
    this.process = spawn('setpriv', ['--pdeathsig', 'KILL', join(ROOT, 'run'), '--state', this.state, '--port', this.port],
      { detached: true, stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, DOORWEB_PASSWORD: undefined, ...environment } });
    this.ended = once(this.process, 'exit');
    const up = new Promise((resolve) => this.process.stdout.on('data', (text) => (this.output += text).includes(this.url) && resolve(true)));
    assert.equal(await Promise.race([up, this.ended]), true, 'the device did not start');
    return this;
  }

  /** With SIGKILL, this is a power cut. */
  async stop(signal = 'SIGINT') {
    if (this.process?.exitCode === null && !this.process.signalCode) process.kill(-this.process.pid, signal);
    await this.ended;
  }

  async remove() {
    await this.stop();
    rmSync(this.state, { recursive: true, force: true, maxRetries: 5 });
  }

  /** Init and its children, by the ids that they have outside the sandbox. */
  processes() {
    const init = JSON.parse(readFileSync(join(this.state, 'sandbox.json')))['child-pid'];
    return readdirSync('/proc').filter(Number).flatMap((pid) => {
      try {
        const [, name, parent] = readFileSync(`/proc/${pid}/stat`, 'utf8').match(/\((.*)\) [^Z] (\d+)/);
        return [pid, parent].includes(String(init)) ? [{ pid: Number(pid), name }] : [];
      } catch {
        return []; // it has just ended
      }
    });
  }

  pidOf = (name) => this.processes().find((each) => each.name === name)?.pid;

  /** ./ctl's output as bytes. */
  ctlBytes = (...words) => execFileSync(join(ROOT, 'ctl'), ['--state', this.state, ...words.map(String)], { maxBuffer: Infinity });
  ctl = (...words) => this.ctlBytes(...words).toString().replace(/\n$/, '');
  get = (section, key) => this.ctl('get', section, key);
  /** The live settings, or with "--saved" the saved ones, by "SECTION KEY". */
  settings = (...options) => new Map([...this.ctl('dump', ...options).matchAll(/^(\d+)\t(\d+)\t(.*)$/gm)].map(([, section, key, value]) => [`${section} ${key}`, value]));
}

/** A page with the steps that every test needs. Script errors, policy violations and missing files go to `problems`. */
async function newPage(browser, device, problems) {
  const context = await browser.newContext({ baseURL: device.url, ignoreHTTPSErrors: true, viewport: { width: 1200, height: 900 } });
  context.setDefaultTimeout(60_000);
  const page = await context.newPage();
  page.on('pageerror', (error) => problems.push(`${page.url()}: ${error.stack}`));
  page.on('console', (message) => message.text().includes('Content Security Policy') && problems.push(`${page.url()}: ${message.text()}`));
  page.on('response', (response) => response.status() === 404 && problems.push(`missing: ${response.url()}`));

  return Object.assign(page, {
    ready: () => page.locator('body.ready').waitFor(),
    field: (name) => page.locator(`[name="${name}"]:visible`),
    button: (name, within = page) => within.getByRole('button', { name, exact: true }),
    async open(path) {
      await page.goto(`/manage/?${path}`);
      await page.ready();
    },
    async enterPassword(password = PASSWORD, user = 'admin') {
      await page.locator('#login [name=user]').fill(user);
      await page.locator('#login [name=password]').fill(password);
      await page.button('Log in').click();
    },
    async logIn(...credentials) {
      await page.open('id=1');
      await page.enterPassword(...credentials);
      await page.locator('body.ready #menu').waitFor({ state: 'attached' });
    },
    /** Does something, and resolves to the message that comes of it. */
    async told(action) {
      await page.locator('#notice').evaluate((notice) => notice.replaceChildren());
      await action();
      return page.locator('#notice:not(:empty)').textContent();
    },
    save: (within = page) => page.told(() => page.button('Save', within).click()),
    /** Answers the question that is being asked. */
    answer: (name) => page.button(name, page.locator('dialog.passing')).click(),
    /** Into build/screenshots, for a person to look at. */
    shot(name) {
      mkdirSync(join(ROOT, 'build/screenshots'), { recursive: true });
      return page.screenshot({ path: join(ROOT, `build/screenshots/${name}.png`), fullPage: true });
    },
  });
}

/** A test on a device of its own. */
export function deviceTest(name, body) {
  test(name, async () => {
    const device = new Device();
    try {
      await body(await device.start());
    } finally {
      await device.remove();
    }
  });
}

/** The same, with a page that has logged in unless told otherwise; `anotherPage()` opens a second browser. */
export function browserTest(name, body, { loggedIn = true } = {}) {
  deviceTest(name, async (device) => {
    const executablePath = process.env.CHROMIUM ?? execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
    const { chromium } = await import('playwright-core');
    // The device's own name, and one of someone else's that has been made to resolve to it.
    const names = `--host-resolver-rules=MAP ${DEVICE_NAME} 127.0.0.1, MAP ${OTHER_NAME} 127.0.0.1`;
    const browser = await chromium.launch({ executablePath, args: ['--disable-gpu', '--disable-quic', names] });
    const problems = [];
    try {
      const anotherPage = async () => {
        const page = await newPage(browser, device, problems);
        if (loggedIn) await page.logIn();
        return page;
      };
      await body({ page: await anotherPage(), device, anotherPage });
    } finally {
      await browser.close();
      assert.deepEqual(problems, []);
    }
  });
}
