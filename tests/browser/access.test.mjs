import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { browserTest, eventually } from './device.mjs';

const USERS = 'id=130&id=18';
const CARDS = 'id=130&id=19';
const PINS = 'id=130&id=20';
const SCHEDULES = 'id=130&id=21';
const LOG = 'id=130&id=22';
const HUB = 'id=130&id=23';
const NAME = "Tom & Jerry O'Neil #1";

/** A folder of files to upload; the archives are made by Python's tarfile, which writes what it is told. */
function files() {
  const folder = mkdtempSync(join(tmpdir(), 'access-'));
  const user = '<Users><User UserID="66" Name="intruder"/></Users>';
  const clashing = (code) => `<Users><User UserID="66" Name="intruder">${code}</User></Users>`;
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
    pinClash: archive('pins.tgz', `add('UserData/User.xml', b'${clashing('<PIN Code="5678"/>')}')`),
    cardClash: archive('cards.tgz', `add('UserData/User.xml', b'${clashing('<Card Code="00c0ffee"/>')}')`),
    bomb: archive('bomb.tgz', "info = tarfile.TarInfo('UserData/User.xml'); info.size = 140 << 20\narchive.addfile(info, io.BytesIO(bytes(140 << 20)))"),
  };
}

async function addUser(page, device) {
  await page.button('Add a user').click();
  const editor = page.locator('#editor');
  await editor.locator('[name=UserName]').fill(NAME);
  await editor.locator('[name=PIN]').fill('1234, 5678');
  // The reader hands over the card that is held to it while the page waits, and the page says that it waits.
  const learned = page.told(() => page.button('Read a card', editor).click());
  const waiting = editor.locator('#learning[role=status]');
  await waiting.getByText('Hold a card to the reader…').waitFor();
  await eventually(() => waiting.locator('progress').evaluate((bar) => bar.value > 0), 'the time passes');
  await eventually(() => device.get(51, 250) === '1', 'the reader learns');
  device.ctl('card', '00C0FFEE');
  assert.equal(await learned, 'Card 00C0FFEE was read.');
  await waiting.waitFor({ state: 'hidden' });
  assert.equal(device.get(51, 250), '0');
  assert.equal(await editor.locator('[name=RFCard]').inputValue(), '00C0FFEE');
  await page.shot('users-editor');
  return page.told(() => page.button('Save', editor).click());
}

const rowOf = (page, text) => page.locator('#users tbody tr', { hasText: text });

/** Uploads a file of that name and text on a page, and resolves to what the page says of it. */
async function importText(page, path, kind, name, text) {
  const folder = mkdtempSync(join(tmpdir(), 'import-'));
  writeFileSync(join(folder, name), text);
  await page.open(path);
  await page.locator(`[data-upload=${kind}] [type=file]`).setInputFiles(join(folder, name));
  const told = await page.told(() => page.button('Import').click());
  rmSync(folder, { recursive: true });
  return told;
}

browserTest('a user is added with PINs and a learned card, found, edited, exported and imported again', async ({ page, device }) => {
  await page.open(USERS);
  await page.getByText('There are no users.').waitFor();
  assert.equal(await addUser(page, device), 'The user was added.');
  const row = rowOf(page, NAME);
  assert.deepEqual(await row.locator('td').allTextContents(), ['', '1', NAME, '1234, 5678', '00C0FFEE', '', '', 'Edit']);

  await page.locator('#search [name=word]').fill("o'neil #");
  await page.button('Search').click();
  // Until the search has been shown, the page may yet put its word back into the field.
  await page.locator('body:not(.waiting)').waitFor();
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

  // New entries come in as they are made, unless rows are chosen for deletion, which they would move.
  const entry = (code) => page.locator('#log tbody tr', { hasText: code });
  device.ctl('card', '12345678');
  await entry('12345678').waitFor();
  await page.locator('#log tbody').getByRole('checkbox').first().check();
  device.ctl('card', '87654321');
  await page.waitForTimeout(3000);
  assert.equal(await entry('87654321').count(), 0, 'the chosen rows stay where they are');
  await page.locator('#log tbody').getByRole('checkbox').first().uncheck();
  await entry('87654321').waitFor();
  assert.equal(await page.locator('#log tbody tr').count(), 4);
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
  assert.equal(await upload(made.pinClash), 'Another user has one of the PINs of this file. Nothing was imported.');
  assert.equal(await upload(made.cardClash), 'Another user has one of the cards of this file. Nothing was imported.');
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

browserTest('an imported schedule is offered to cards with its whole name, its dates and its hours', async ({ page }) => {
  const schedule = '<Schedules><Schedule ID="1001" Name="Office hours" Date="2026-01-01/2026-12-31" Days="12345" Time="08:00-18:00"/>' +
    '<Schedule ID="1002" Name="Caretaker"/></Schedules>';
  assert.equal(await importText(page, SCHEDULES, 'ScheduleFile', 'week.XML', schedule), 'The schedules were imported.');
  await page.open(CARDS);
  await page.locator('#schedules tbody tr').nth(1).waitFor();
  assert.deepEqual(await page.locator('#schedules tbody tr').evaluateAll((rows) => rows.map((row) => [...row.cells].map((cell) => cell.textContent))), [
    ['1001', 'Office hours', '2026-01-01–2026-12-31', '08:00–18:00'],
    ['1002', 'Caretaker', 'Always', 'All day'],
  ]);
  for (const [width, name] of [[1366, 'cards-schedules'], [375, 'cards-schedules-phone']]) {
    await page.setViewportSize({ width, height: 900 });
    await page.shot(name);
  }
});

browserTest('the schedules page shows the form of its file, and its example imports as it is', async ({ page }) => {
  await page.open(SCHEDULES);
  const download = page.waitForEvent('download');
  await page.getByRole('link', { name: 'Download this example' }).click();
  const folder = mkdtempSync(join(tmpdir(), 'example-'));
  const example = join(folder, (await download).suggestedFilename());
  await (await download).saveAs(example);
  for (const [width, name] of [[1366, 'schedules-example'], [375, 'schedules-example-phone']]) {
    await page.setViewportSize({ width, height: 900 });
    await page.shot(name);
  }
  await page.locator('[data-upload=ScheduleFile] [type=file]').setInputFiles(example);
  assert.equal(await page.told(() => page.button('Import').click()), 'The schedules were imported.');
  assert.deepEqual(await page.locator('#schedules tbody tr td').allTextContents(),
    ['', '1001', 'Office hours', '2026-01-01 – 2026-12-31', 'Mon Tue Wed Thu Fri', '08:00–18:00']);
  rmSync(folder, { recursive: true });
});

browserTest('two people add users at the same moment, and each is told of its own add and keeps its own search', async ({ page, anotherPage }) => {
  const other = await anotherPage();
  const editorOf = (each) => each.locator('#editor');
  // Each with a user ID of its own, since both are offered the same.
  const fill = async (each, userId, name, pin) => {
    await each.open(USERS);
    await each.button('Add a user').click();
    await editorOf(each).locator('[name=UserId]').fill(userId);
    await editorOf(each).locator('[name=UserName]').fill(name);
    await editorOf(each).locator('[name=PIN]').fill(pin);
  };
  await fill(page, '1', 'first', '2468');
  assert.equal(await page.told(() => page.button('Save', editorOf(page)).click()), 'The user was added.');

  for (let round = 0; round < 5; ++round) {
    await fill(page, String(100 + round), `taken ${round}`, '2468');
    await fill(other, String(200 + round), `new ${round}`, String(1000 + round));
    const [refused, added] = await Promise.all([
      page.told(() => page.button('Save', editorOf(page)).click()),
      other.told(() => other.button('Save', editorOf(other)).click()),
    ]);
    assert.equal(refused, 'Another user has one of these PINs.', `round ${round}`);
    assert.equal(added, 'The user was added.', `round ${round}`);
    await page.button('Cancel', editorOf(page)).click();
  }

  await page.locator('#search [name=word]').fill('first');
  await page.button('Search').click();
  await eventually(async () => (await page.locator('#users tbody tr').count()) === 1, 'the search shows one user');
  await other.open(USERS);
  await rowOf(other, 'new 4').waitFor();
  assert.equal(await other.locator('#users tbody tr').count(), 6, 'the other browser sees every user');
  assert.equal(await other.locator('#search [name=word]').inputValue(), '');
  await page.open(USERS);
  assert.equal(await page.locator('#users tbody tr').count(), 1, 'the search stays with its browser');
  await page.shot('users-two-browsers');
});

browserTest('what a refused add says stands in the dialog, above its buttons and over none of its fields', async ({ page }) => {
  await page.open(USERS);
  const editor = page.locator('#editor');
  const add = async (name) => {
    await page.button('Add a user').click();
    await editor.locator('[name=UserName]').fill(name);
    await editor.locator('[name=PIN]').fill('2468');
    return page.told(() => page.button('Save', editor).click());
  };
  assert.equal(await add('first'), 'The user was added.');
  for (const [width, name] of [[1366, 'users-refused-add'], [375, 'users-refused-add-phone']]) {
    await page.setViewportSize({ width, height: 700 });
    assert.equal(await add('second'), 'Another user has one of these PINs.');
    const covered = await editor.evaluate((dialog) => {
      const notice = dialog.querySelector('#notices').getBoundingClientRect();
      return [...dialog.querySelectorAll(':is(input, select, textarea, button):not(#notices *)')].filter((field) => {
        const box = field.getBoundingClientRect();
        return field.checkVisibility() && box.bottom > notice.top && box.top < notice.bottom && box.right > notice.left && box.left < notice.right;
      }).map((field) => field.name || field.textContent);
    });
    assert.deepEqual(covered, [], `at ${width} px`);
    await page.shot(name);
    await page.button('Cancel', editor).click();
  }
});

browserTest('a card typed in small letters is kept as the reader gives it, and is no other user\'s', async ({ page, device }) => {
  await page.open(USERS);
  const editor = page.locator('#editor');
  const add = async (name, cards) => {
    await page.button('Add a user').click();
    await editor.locator('[name=UserName]').fill(name);
    await editor.locator('[name=RFCard]').fill(cards);
    await editor.locator('[name=RFCard]').blur();
    assert.equal(await editor.locator('[name=RFCard]').inputValue(), cards.toUpperCase(), 'the field shows it as it is kept');
    return page.told(() => page.button('Save', editor).click());
  };
  assert.equal(await add('first', '00c0ffee, 12ab'), 'The user was added.');
  assert.equal(await rowOf(page, 'first').locator('td').nth(4).textContent(), '00C0FFEE, 12AB');
  assert.equal(await add('second', '00C0FFEe'), 'Another user has one of these cards.');
  await page.button('Cancel', editor).click();
  assert.equal(await rowOf(page, 'second').count(), 0);

  // The door station opens for it as the reader gives it.
  device.ctl('card', '00C0FFEE');
  await page.open(LOG);
  assert.match(await page.locator('#log tbody tr').first().textContent(), /first.*Opened/);

  const cards = "<ICKeys><Key Name='Cleaner' Code='beef0001'/></ICKeys>";
  assert.equal(await importText(page, CARDS, 'RFkey', 'cards.xml', cards), 'The cards were imported.');
  assert.equal(await page.locator('#cards tbody tr td').nth(1).textContent(), 'BEEF0001');
});

/** Imports a user file of that text on the users page. */
async function importUsers(page, users) {
  const folder = mkdtempSync(join(tmpdir(), 'users-'));
  mkdirSync(join(folder, 'UserData'));
  writeFileSync(join(folder, 'UserData/User.xml'), users);
  execFileSync('tar', ['-czf', join(folder, 'UserData.tgz'), '-C', folder, 'UserData']);
  await page.open(USERS);
  await page.locator('[data-upload=UserData] [type=file]').setInputFiles(join(folder, 'UserData.tgz'));
  assert.equal(await page.told(() => page.button('Import').click()), 'The users and schedules were imported.');
  rmSync(folder, { recursive: true });
}

browserTest('the user form offers the schedules by name and the relays by letter, and posts the text that it always did', async ({ page }) => {
  const schedules = '<Schedules><Schedule ID="1001" Name="Office"/><Schedule ID="1002" Name="Lobby"/></Schedules>';
  assert.equal(await importText(page, SCHEDULES, 'ScheduleFile', 'Schedule.xml', schedules), 'The schedules were imported.');

  // Users stored with texts in another order, with a relay twice, and in a form that the page cannot show.
  await importUsers(page, `<Users><User UserID="1" Name="Ann" ScheduleRelay="1002-3;1001-21;"/>
    <User UserID="2" Name="Bob" ScheduleRelay="1001-4;"/></Users>`);
  assert.equal(await rowOf(page, 'Ann').locator('td').nth(6).textContent(), 'Lobby: C; Office: A, B');
  assert.equal(await rowOf(page, 'Bob').locator('td').nth(6).textContent(), '1001-4;');

  const editor = page.locator('#editor');
  const box = (relay, schedule) => editor.getByRole('checkbox', { name: `Relay ${relay} during ${schedule}`, exact: true });
  // What a save posts as the user's schedules and relays: the last field of the record.
  const posted = async () => {
    const request = page.waitForRequest((each) => /cUser(Add|Edit)=/.test(each.postData() ?? ''));
    await page.button('Save', editor).click();
    const pairs = new URLSearchParams((await request).postData());
    await editor.waitFor({ state: 'hidden' });
    return (pairs.get('cUserEdit') ?? pairs.get('cUserAdd')).split('/').at(-2);
  };

  await page.button('Edit', rowOf(page, 'Ann')).click();
  await editor.waitFor();
  assert.deepEqual(await editor.locator('#schedule-relays tbody td:first-child').allTextContents(), ['Office (1001)', 'Lobby (1002)']);
  for (const [relay, schedule, checked] of [['A', 'Office (1001)', true], ['B', 'Office (1001)', true], ['C', 'Office (1001)', false],
    ['A', 'Lobby (1002)', false], ['C', 'Lobby (1002)', true]]) {
    assert.equal(await box(relay, schedule).isChecked(), checked, `${relay} ${schedule}`);
  }
  await page.shot('users-schedules');
  assert.equal(await posted(), '1002-3;1001-21;', 'unchanged, the text stays as it was');

  await page.button('Edit', rowOf(page, 'Bob')).click();
  await editor.getByText('Stored as “1001-4;”').waitFor();
  assert.equal(await posted(), '1001-4;');

  await page.button('Edit', rowOf(page, 'Ann')).click();
  await box('C', 'Lobby (1002)').uncheck();
  await box('C', 'Office (1001)').check();
  assert.equal(await posted(), '1001-123;');
  assert.equal(await rowOf(page, 'Ann').locator('td').nth(6).textContent(), 'Office: A, B, C');

  await page.button('Add a user').click();
  await editor.locator('[name=UserName]').fill('Cy');
  await box('B', 'Lobby (1002)').check();
  assert.equal(await posted(), '1002-2;');
  await page.button('Add a user').click();
  await editor.locator('[name=UserName]').fill('Dee');
  assert.equal(await posted(), '', 'none chosen is at any time, by relay A');
});

browserTest('the user form names and gives every stored schedule, past those that the page lists', async ({ page }) => {
  const numbers = Array.from({ length: 120 }, (_, i) => 1001 + i);
  const schedules = numbers.map((number) => `<Schedule ID="${number}" Name="Shift ${number}"/>`).join('');
  assert.equal(await importText(page, SCHEDULES, 'ScheduleFile', 'Schedule.xml', `<Schedules>${schedules}</Schedules>`), 'The schedules were imported.');
  await importUsers(page, '<Users><User UserID="1" Name="Ann" ScheduleRelay="1110-1;"/><User UserID="2" Name="Bob" ScheduleRelay="5000-1;"/></Users>');
  assert.equal(await page.locator('#schedules tbody tr').count(), 100, 'the page lists the first hundred');
  await page.getByText('These are the first 100 schedules.').waitFor();
  assert.equal(await page.getByText('100 in all').count(), 0, 'a count that is not all');

  const editor = page.locator('#editor');
  const names = () => editor.locator('#schedule-relays tbody td:first-child').allTextContents();
  await page.button('Edit', rowOf(page, 'Ann')).click();
  await editor.waitFor();
  assert.equal((await names()).at(-1), 'Shift 1110 (1110)');
  assert.equal(await editor.getByRole('checkbox', { name: 'Relay A during Shift 1110 (1110)' }).isChecked(), true);
  const another = editor.getByLabel('Another schedule');
  assert.equal(await another.locator('option').count(), 1 + 120 - 101, 'a choice for each schedule without a row');
  await another.selectOption('1115');
  assert.equal((await names()).at(-1), 'Shift 1115 (1115)');
  await editor.getByRole('checkbox', { name: 'Relay B during Shift 1115 (1115)' }).check();
  await page.shot('users-more-schedules');
  await page.button('Save', editor).click();
  await editor.waitFor({ state: 'hidden' });
  assert.equal(await rowOf(page, 'Ann').locator('td').nth(6).textContent(), 'Schedule 1110: A; Schedule 1115: B');

  await page.button('Edit', rowOf(page, 'Bob')).click();
  await editor.waitFor();
  assert.equal((await names()).at(-1), 'Schedule 5000, which the door station does not hold');
});

browserTest('an exported archive is refused with words that name the file inside it, which is then imported', async ({ page, device }) => {
  device.ctl('card', '12345678');
  for (const [path, kind, exported, inside] of [
    [SCHEDULES, 'ScheduleFile', 'Export schedules', 'Schedule.xml'],
    [CARDS, 'RFkey', 'Export cards', 'ICKey.xml'],
    [PINS, 'PrivateKey', 'Export PINs', 'PrivateKey.xml'],
    [LOG, 'DoorLog', 'Export the access log', 'History.xml'],
  ]) {
    await page.open(path);
    const form = page.locator(`[data-upload=${kind}]`);
    await form.getByText(`the “${inside}” inside the`).waitFor();
    const download = page.waitForEvent('download');
    await page.button(exported).click();
    const folder = mkdtempSync(join(tmpdir(), 'export-'));
    const archive = join(folder, (await download).suggestedFilename());
    await (await download).saveAs(archive);

    await form.locator('[type=file]').setInputFiles(archive);
    await page.button(kind === 'DoorLog' ? 'Replace the log' : 'Import', form).click();
    await form.getByText(`Choose a file that ends in .xml: unpack an exported archive first, and choose the “${inside}” inside it.`).waitFor();
    await page.shot(`${kind}-archive`);

    execFileSync('tar', ['-xzf', archive, '-C', folder]);
    await form.locator('[type=file]').setInputFiles(join(folder, inside));
    const imported = page.told(() => page.button(kind === 'DoorLog' ? 'Replace the log' : 'Import', form).click());
    if (kind === 'DoorLog') await page.answer('Continue');
    assert.match(await imported, /were imported|was replaced/, kind);
    rmSync(folder, { recursive: true });
  }
});

browserTest('reading a card says that it waits, and what came of it', async ({ page }) => {
  await page.open(USERS);
  await page.button('Add a user').click();
  const editor = page.locator('#editor');
  const told = page.told(() => page.button('Read a card', editor).click());
  const waiting = editor.locator('#learning[role=status]');
  await waiting.getByText('Hold a card to the reader…').waitFor();
  assert.equal(await page.button('Read a card', editor).getAttribute('aria-busy'), 'true');
  await eventually(() => waiting.locator('progress').evaluate((bar) => bar.value >= 0.5), 'half the time');
  await page.shot('users-reading');
  await page.setViewportSize({ width: 375, height: 800 });
  await page.shot('users-reading-phone');
  assert.equal(await told, 'No card was read. Hold the card to the reader, then try again.');
  await waiting.waitFor({ state: 'hidden' });
});

browserTest('the encrypted backup says where its key is set, and a restore is announced and followed through the reboot', async ({ page }) => {
  await page.open(HUB);
  const told = await page.told(() => page.button('Encrypted configuration backup').click());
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
  await page.button('Encrypted configuration backup').click();
  const folder = mkdtempSync(join(tmpdir(), 'hub-'));
  const backup = join(folder, 'backup.tgz');
  await (await download).saveAs(backup);

  const form = page.locator('[data-upload=Config]');
  await form.locator('[type=file]').setInputFiles(backup);
  await page.button('Restore', form).click();
  await page.locator('dialog.passing', { hasText: 'the door station reboots' }).waitFor();
  await page.shot('import-export-restore-question');
  await page.answer('Continue');
  await page.getByText('Restoring the configuration. The door station reboots…').waitFor();
  await page.locator('#login').waitFor({ timeout: 180_000 });
  rmSync(folder, { recursive: true });
});
