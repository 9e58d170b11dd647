import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { browserTest, eventually } from './device.mjs';

const USERS = 'id=130&id=18';
const CARDS = 'id=130&id=19';
const SCHEDULES = 'id=130&id=21';
const LOG = 'id=130&id=22';
const HUB = 'id=130&id=23';
const NAME = "Tom & Jerry O'Neil #1";

/** A folder of files to upload; the archives are made by Python's tarfile, which writes what it is told. */
function files() {
  const folder = mkdtempSync(join(tmpdir(), 'access-'));
  const user = '<Users><User UserID="66" Name="intruder"/></Users>';
  const write = (name, text) => (writeFileSync(join(folder, name), text), join(folder, name));
  const archive = (name, script) => {
    execFileSync('python3', ['-c', `import io, tarfile, sys
archive = tarfile.open(sys.argv[1], 'w:gz')
def add(name, data=b'', kind=tarfile.REGTYPE, link='', size=None):
    info = tarfile.TarInfo(name); info.type = kind; info.linkname = link; info.size = len(data) if size is None else size
    archive.addfile(info, io.BytesIO(data) if kind == tarfile.REGTYPE else None)
${script}
archive.close()`, join(folder, name)]);
    return join(folder, name);
  };
  return {
    folder,
    empty: write('empty.tgz', ''),
    broken: write('broken.tgz', 'no archive at all'),
    wrongKind: write('users.xml', user),
    nothing: archive('nothing.tgz', "add('UserData/notes.txt', b'hello')"),
    climbing: archive('climbing.tgz', `add('UserData/../../User.xml', b'${user}')`),
    link: archive('link.tgz', "add('UserData/User.xml', kind=tarfile.SYMTYPE, link='/etc/passwd')"),
    bomb: archive('bomb.tgz', "info = tarfile.TarInfo('UserData/User.xml'); info.size = 140 << 20\narchive.addfile(info, io.BytesIO(bytes(140 << 20)))"),
  };
}

async function addUser(page, device) {
  await page.button('Add a user').click();
  const editor = page.locator('#editor');
  await editor.locator('[name=UserName]').fill(NAME);
  await editor.locator('[name=PIN]').fill('1234, 5678');
  // The reader hands over the card that is held to it while the page waits.
  const learned = page.told(() => page.button('Read a card', editor).click());
  await eventually(() => device.get(51, 250) === '1', 'the reader learns');
  device.ctl('card', '00C0FFEE');
  assert.equal(await learned, 'Card 00C0FFEE was read.');
  assert.equal(device.get(51, 250), '0');
  assert.equal(await editor.locator('[name=RFCard]').inputValue(), '00C0FFEE');
  await page.shot('users-editor');
  return page.told(() => page.button('Save', editor).click());
}

const rowOf = (page, text) => page.locator('#users tbody tr', { hasText: text });

browserTest('a user is added with PINs and a learned card, found, edited, exported and imported again', async ({ page, device }) => {
  await page.open(USERS);
  await page.getByText('There are no users.').waitFor();
  assert.equal(await addUser(page, device), 'The user was added.');
  const row = rowOf(page, NAME);
  assert.deepEqual(await row.locator('td').allTextContents(), ['', '1', NAME, '1234, 5678', '00C0FFEE', '', '', 'Edit']);

  await page.locator('#search [name=word]').fill("o'neil #");
  await page.button('Search').click();
  await page.locator('#users tbody tr').first().waitFor();
  assert.equal(await page.locator('#users tbody tr').count(), 1);
  await page.locator('#search [name=word]').fill('nobody');
  await page.button('Search').click();
  await page.getByText('There are no users.').waitFor();
  await page.button('Show all').click();
  await row.waitFor();

  await page.button('Edit', row).click();
  await page.locator('#editor [name=FloorNum]').fill('3');
  assert.equal(await page.told(() => page.button('Save', page.locator('#editor')).click()), 'The user was saved.');
  await page.shot('users');
  await page.setViewportSize({ width: 375, height: 800 });
  await page.emulateMedia({ colorScheme: 'dark' });
  await page.shot('users-phone');
  await page.setViewportSize({ width: 1200, height: 900 });
  await page.emulateMedia({ colorScheme: 'light' });
  const before = await row.locator('td').allTextContents();

  const download = page.waitForEvent('download');
  await page.button('Export users and schedules').click();
  const folder = mkdtempSync(join(tmpdir(), 'users-'));
  const exported = join(folder, 'UserData.tgz');
  await (await download).saveAs(exported);

  await page.button('Delete all').click();
  await page.answer('Delete all');
  await page.getByText('There are no users.').waitFor();

  await page.locator('[data-upload=UserData] [type=file]').setInputFiles(exported);
  assert.equal(await page.told(() => page.button('Import').click()), 'The users and schedules were imported.');
  assert.deepEqual(await rowOf(page, NAME).locator('td').allTextContents(), before);
  rmSync(folder, { recursive: true });

  // The card now opens the door, and the log says so.
  device.ctl('card', '00C0FFEE');
  device.ctl('card', '99999999');
  await page.open(LOG);
  await page.locator('#log tbody tr', { hasText: 'Refused' }).waitFor();
  assert.deepEqual(await page.locator('#log tbody tr td:nth-child(4)').allTextContents(), ['99999999', '00C0FFEE']);
  assert.match(await page.locator('#log tbody tr').nth(1).textContent(), /Tom & Jerry O'Neil #1.*Opened/);
  await page.shot('access-log');
});

browserTest('broken, empty, wrong and hostile files are refused and change nothing', async ({ page, device }) => {
  await page.open(USERS);
  assert.equal(await addUser(page, device), 'The user was added.');
  const made = files();
  const upload = async (path) => {
    await page.locator('[data-upload=UserData] [type=file]').setInputFiles(path);
    return page.told(() => page.button('Import').click());
  };
  await page.locator('[data-upload=UserData] [type=file]').setInputFiles(made.wrongKind);
  await page.button('Import').click();
  await page.getByText('Choose a file that ends in .tgz.').waitFor();

  for (const path of [made.empty, made.broken, made.climbing, made.link, made.bomb]) {
    assert.match(await upload(path), /could not be imported/, path);
  }
  assert.equal(await upload(made.nothing), 'This archive holds neither users nor schedules.');
  assert.equal(await page.locator('#users tbody tr').count(), 1);
  assert.equal(await page.getByText('intruder').count(), 0);
  await page.shot('users-refused');

  for (const [path, kind] of [[CARDS, 'RFkey'], [SCHEDULES, 'ScheduleFile']]) {
    await page.open(path);
    await page.locator(`[data-upload=${kind}] [type=file]`).setInputFiles(made.wrongKind);
    assert.match(await page.told(() => page.button('Import').click()), /could not be imported/, kind);
    await page.shot(kind);
  }
  rmSync(made.folder, { recursive: true });
});

browserTest('an imported schedule is offered to cards with its dates and hours', async ({ page }) => {
  const folder = mkdtempSync(join(tmpdir(), 'schedule-'));
  const file = join(folder, 'week.XML');
  writeFileSync(file, '<Schedules><Schedule ID="1001" Name="Office" Date="2026-01-01/2026-12-31" Days="12345" Time="08:00-18:00"/></Schedules>');
  await page.open(SCHEDULES);
  await page.locator('[data-upload=ScheduleFile] [type=file]').setInputFiles(file);
  assert.equal(await page.told(() => page.button('Import').click()), 'The schedules were imported.');
  await page.open(CARDS);
  const row = page.locator('#schedules tbody tr', { hasText: 'Office' });
  await row.waitFor();
  assert.deepEqual(await row.locator('td').allTextContents(), ['1001', 'Office', '2026-01-01–2026-12-31', '08:00–18:00']);
  rmSync(folder, { recursive: true });
});

browserTest('the configuration export says where its key is set, and a restore is announced and followed through the reboot', async ({ page }) => {
  await page.open(HUB);
  const told = await page.told(() => page.button('Export the configuration').click());
  assert.match(told, /encrypted with the common AES key, and none is set/);
  for (const [width, name] of [[1366, 'import-export-no-key'], [375, 'import-export-no-key-phone']]) {
    await page.setViewportSize({ width, height: 900 });
    await page.shot(name);
  }
  await page.setViewportSize({ width: 1366, height: 900 });
  await page.locator('#notice a', { hasText: 'Provisioning and backup' }).click();
  await page.field('CommonAESKey').fill('sesame');
  assert.equal(await page.save(), 'Saved.');

  await page.open(HUB);
  const download = page.waitForEvent('download');
  await page.button('Export the configuration').click();
  const folder = mkdtempSync(join(tmpdir(), 'hub-'));
  const backup = join(folder, 'backup.tgz');
  await (await download).saveAs(backup);

  const form = page.locator('[data-upload=Config]');
  await form.locator('[type=file]').setInputFiles(backup);
  await page.button('Import', form).click();
  await page.locator('dialog.passing', { hasText: 'the door station reboots' }).waitFor();
  await page.shot('import-export-restore-question');
  await page.answer('Continue');
  await page.getByText('Restoring the configuration. The door station reboots…').waitFor();
  await page.locator('#login').waitFor({ timeout: 180_000 });
  rmSync(folder, { recursive: true });
});
