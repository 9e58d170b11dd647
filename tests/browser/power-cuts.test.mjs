// Power cuts at random moments while settings are saved and lists are imported: every save and import that was
// acknowledged is there afterwards, and every list is the old one or the new one, never a mix of the two.
// POWER_CUTS=200 node --test tests/browser/power-cuts.test.mjs cuts the power that often in each test.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { Client } from './client.mjs';
import { deviceTest } from './device.mjs';

const LIFT = 'id=130&id=5';
const CUTS = Number(process.env.POWER_CUTS ?? 3);

/** Cuts the power `delay` ms after `work` started, waits for `work` to end, and boots the device again. */
async function cutDuring(device, delay, work) {
  let cutting = false;
  const working = work(() => cutting);
  await sleep(delay);
  cutting = true;
  await device.stop('SIGKILL');
  await working;
  await device.start();
}

deviceTest(`${CUTS} power cuts during saves`, async (device) => {
  // Until the first save is there, the two values are the device's own.
  const [first, firstPort] = [device.get(51, 257), device.get(51, 258)];
  let held = first;
  let sent = 0;
  for (let cut = 0; cut < CUTS; ++cut) {
    const client = await new Client(device).logIn();
    let acknowledged = null;
    await cutDuring(device, 200 + Math.random() * 800, async (cut) => {
      while (!cut()) {
        sent += 1;
        // Two values of one section, so that a save that is only half there would show.
        const pairs = { cServerIP: `host-${sent}`, cServerPort: String(1000 + sent) };
        const reply = await client.post(LIFT, pairs).catch(() => null);
        if (reply === null) continue;
        assert.equal(reply.UploadFileResult, '0', 'a save failed before the cut');
        acknowledged = sent;
      }
    });

    const host = device.get(51, 257);
    const port = device.get(51, 258);
    const allowed = [acknowledged === null ? held : `host-${acknowledged}`, `host-${sent}`];
    assert.ok(allowed.includes(host), `had ${held}, acknowledged ${acknowledged}, sent ${sent}, found ${host}`);
    assert.equal(port, host === first ? firstPort : String(1000 + Number(host.replace('host-', ''))), 'a save came back only in part');
    held = host;
  }
});

// Each list holds this many entries, few enough for the first page of every list page.
const ENTRIES = 5;
// An entry's name says which import it came from: "g7n3" is the third entry of the seventh.
const names = (generation) => Array.from({ length: ENTRIES }, (_, i) => `g${generation}n${i + 1}`);

/** The generations of the names in a column, one for each entry. */
const generationsIn = (text = '') => [...text.matchAll(/g(\d+)n\d+/g)].map(([, generation]) => Number(generation));

const schedules = (generation) =>
  `<Schedules>${names(generation).map((name, i) => `<Schedule ID="${3001 + i}" Name="${name}" Days="12345" Time="08:00-18:00"/>`).join('')}</Schedules>`;

/** The users of one generation, and schedules of the same generation in the place of those of the schedules import. */
function usersArchive(folder, generation) {
  const users = names(generation).map((name, i) => `<User UserID="${i + 1}" Name="${name}"/>`).join('');
  mkdirSync(join(folder, 'UserData'), { recursive: true });
  writeFileSync(join(folder, 'UserData/User.xml'), `<Users>${users}</Users>`);
  writeFileSync(join(folder, 'UserData/Schedule.xml'), schedules(generation));
  execFileSync('tar', ['-czf', join(folder, 'users.tgz'), '-C', folder, 'UserData']);
  return readFileSync(join(folder, 'users.tgz'));
}

const keys = (root, generation) =>
  `<${root}>${names(generation).map((name, i) => `<Key ID="${i + 1}" Name="${name}" Code="${7100 + i}"/>`).join('')}</${root}>`;

// Every list import: where it is uploaded, the file of one generation, the code that acknowledges it, and the
// column of the page that lists what was imported.
const IMPORTS = [
  {
    what: 'users', path: 'id=130&id=18', kind: 'UserData', name: 'users.tgz', done: '1', column: 'UserName', file: usersArchive,
    // The same page shows the schedules, which come with the users.
    also: { what: 'schedules', column: 'ScheduleNameList' },
  },
  { what: 'card keys', path: 'id=130&id=19', kind: 'RFkey', name: 'keys.xml', done: '1', column: 'CardNameList', file: (_, g) => keys('ICKeys', g) },
  { what: 'PIN keys', path: 'id=130&id=20', kind: 'PrivateKey', name: 'keys.xml', done: '1', column: 'PKNameList', file: (_, g) => keys('PrivateKeys', g) },
  { what: 'schedules', path: 'id=130&id=21', kind: 'ScheduleFile', name: 'schedules.xml', done: '1', column: 'ScheduleNameList', file: (_, g) => schedules(g) },
  {
    what: 'contacts', path: 'id=5&id=1', kind: 'Contacts', name: 'contacts.xml', done: '1', column: 'ContactName',
    file: (_, g) => `<Contacts>${names(g).map((name, i) => `<Contact Name="${name}" Office="${200 + i}"/>`).join('')}</Contacts>`,
  },
  {
    what: 'dial rules', path: 'id=4&id=7', kind: 'Rules', name: 'rules.xml', done: '1', column: 'RuleName',
    file: (_, g) => `<DialReplace>${names(g).map((name, i) => `<Rule Line="1" Name="${name}" Prefix="${90 + i}" Replace1="100"/>`).join('')}</DialReplace>`,
  },
];

/** The one generation that a list holds: null when it is empty, and a failure when it is a mix or incomplete. */
function generationOf(values, { what, column }) {
  const found = generationsIn(values[column]);
  if (found.length === 0) return null;
  assert.equal(found.length, ENTRIES, `${what}: only part of a list is there: ${values[column]}`);
  assert.ok(found.every((generation) => generation === found[0]), `${what}: a mix of two imports: ${values[column]}`);
  return found[0];
}

/**
 * Uploads files of ever newer generations, counted on in `counter`, until a cut at a random moment. The last generation
 * sent and the last one acknowledged, each null for none.
 */
async function uploadsUntilCut(device, counter, { path, kind, name, done, what }, file) {
  const client = await new Client(device).logIn();
  let acknowledged = null;
  let sent = null;
  await cutDuring(device, 100 + Math.random() * 900, async (cut) => {
    while (!cut()) {
      sent = ++counter.generation;
      const reply = await client.upload(path, kind, name, file(sent)).catch(() => null);
      if (reply === null) continue;
      assert.equal(reply.UploadFileResult, done, `${what}: an upload failed before the cut`);
      acknowledged = sent;
    }
  });
  return { acknowledged, sent };
}

deviceTest(`${CUTS} power cuts during list imports`, async (device) => {
  const folder = mkdtempSync(join(tmpdir(), 'power-cuts-'));
  const held = new Map(IMPORTS.map(({ what }) => [what, null]));
  const counter = { generation: 0 };
  try {
    for (let cut = 0; cut < Math.max(CUTS, IMPORTS.length); ++cut) {
      const list = IMPORTS[cut % IMPORTS.length];
      const { acknowledged, sent } = await uploadsUntilCut(device, counter, list, (generation) => list.file(folder, generation));

      const values = await (await new Client(device).logIn()).get(list.path);
      const found = generationOf(values, list);
      const before = held.get(list.what);
      const allowed = acknowledged === null ? [before, sent] : [acknowledged, sent];
      assert.ok(allowed.includes(found), `${list.what}: had ${before}, acknowledged ${acknowledged}, sent ${sent}, found ${found}`);
      held.set(list.what, found);
      if (list.also) {
        const other = generationOf(values, list.also);
        const expected = found === before ? held.get(list.also.what) : found;
        assert.equal(other, expected, `${list.what} ${found} came with ${list.also.what} ${other}`);
        held.set(list.also.what, other);
      }
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

// A backup of the whole configuration is imported by the reboot that follows it, so a cut can come during the upload,
// the reboot or after it. Afterwards the settings and the lists are all from the old configuration or all from the new.
deviceTest(`${CUTS} power cuts during the import of a configuration backup`, async (device) => {
  const [cards, contacts] = [IMPORTS[1], IMPORTS[4]];
  const client = await new Client(device).logIn();
  const backups = [];
  for (const generation of [1, 2]) {
    assert.equal((await client.post(LIFT, { cServerIP: `g${generation}n0` })).UploadFileResult, '0');
    for (const list of [cards, contacts]) {
      assert.equal((await client.upload(list.path, list.kind, list.name, list.file(null, generation))).UploadFileResult, '1');
    }
    const { ExportConfig_Div: link } = await client.fragment('id=6&id=2', 'divExportConfigUnencry');
    const { status, body } = await client.send(link);
    assert.equal(status, 200, 'the backup cannot be downloaded');
    backups[generation] = body;
  }

  let held = 2;
  for (let cut = 0; cut < CUTS; ++cut) {
    const wanted = 3 - held;
    let acknowledged = false;
    await cutDuring(device, Math.random() ** 2 * 3000, async () => {
      const reply = await new Client(device).logIn()
        .then((importer) => importer.upload('id=130&id=23', 'Config', 'config.tgz', backups[wanted]))
        .catch(() => null);
      acknowledged = reply?.UploadFileResult === '2';
    });

    const reader = await new Client(device).logIn();
    const found = [generationsIn(device.get(51, 257))[0], ...await Promise.all([cards, contacts].map(async (list) => generationOf(await reader.get(list.path), list)))];
    assert.ok(found.every((generation) => generation === found[0]), `a mix of two configurations: ${found}`);
    assert.ok((acknowledged ? [wanted] : [held, wanted]).includes(found[0]), `had ${held}, acknowledged ${acknowledged && wanted}, found ${found[0]}`);
    held = found[0];
  }
});

// Contact profiles of one upload: each file says which upload it came from, and one lies in a folder of its own.
const PROFILES = ['a.xml', 'b.xml', 'c.xml', 'team/d.xml', 'team/e.jpg'];

function profileArchive(folder, generation) {
  const root = join(folder, `profile-${generation}`);
  for (const name of PROFILES) {
    mkdirSync(join(root, name, '..'), { recursive: true });
    writeFileSync(join(root, name), `g${generation}`);
  }
  execFileSync('tar', ['-czf', join(folder, 'profile.zip'), '-C', root, ...PROFILES]);
  return readFileSync(join(folder, 'profile.zip'));
}

/** The one upload whose files the profile folder holds, null when it holds none, and a failure for a mix. */
function profileGeneration(device) {
  const folder = join(device.state, 'mnt/sdcard/cowork');
  const found = PROFILES.map((name) => {
    try {
      return readFileSync(join(folder, name), 'utf8');
    } catch {
      return null;
    }
  });
  if (found.every((content) => content === null)) return null;
  assert.ok(found.every((content) => content === found[0]), `a mix of uploads: ${found}`);
  return Number(found[0].slice(1));
}

// A merge that a cut can leave half done shows within a few dozen cuts.
const PROFILE_CUTS = Math.max(CUTS, 40);

deviceTest(`${PROFILE_CUTS} power cuts during contact profile uploads`, async (device) => {
  const folder = mkdtempSync(join(tmpdir(), 'power-cuts-'));
  const upload = { path: 'id=130&id=23', kind: 'ContactProfile', name: 'profile.zip', done: '1', what: 'contact profiles' };
  const counter = { generation: 0 };
  let held = null;
  try {
    for (let cut = 0; cut < PROFILE_CUTS; ++cut) {
      const { acknowledged, sent } = await uploadsUntilCut(device, counter, upload, (generation) => profileArchive(folder, generation));

      const found = profileGeneration(device);
      const allowed = acknowledged === null ? [held, sent] : [acknowledged, sent];
      assert.ok(allowed.includes(found), `had ${held}, acknowledged ${acknowledged}, sent ${sent}, found ${found}`);
      held = found;
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
