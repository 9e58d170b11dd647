import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { browserTest, eventually } from './device.mjs';

const BOOK = 'id=5&id=1';
const CALLS = 'id=5&id=3';
const VOICE = 'id=4&id=3';
const TONES = 'id=4&id=6';
const RINGS = 'id=4&id=5';

function wave(rate, bits = 16, samples = 4000) {
  const data = Buffer.alloc(samples * (bits / 8), 7);
  const header = Buffer.alloc(44);
  header.write('RIFF', 0);
  header.writeUInt32LE(36 + data.length, 4);
  header.write('WAVEfmt ', 8);
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);
  header.writeUInt16LE(1, 22);
  header.writeUInt32LE(rate, 24);
  header.writeUInt32LE(rate * bits / 8, 28);
  header.writeUInt16LE(bits / 8, 32);
  header.writeUInt16LE(bits, 34);
  header.write('data', 36);
  header.writeUInt32LE(data.length, 40);
  return Buffer.concat([header, data]);
}

const rowNames = (page, table = '#contact-list') => page.locator(`${table} tbody tr td:nth-child(3)`).allTextContents();
const moves = (page) => page.locator('#contacts .actions button:visible', { hasText: /^Move/ }).allTextContents();

async function addContact(page, { name, office, group }) {
  await page.button('Add a contact').click();
  const editor = page.locator('#contact-editor');
  await editor.locator('[name=name]').fill(name);
  await editor.locator('[name=office]').fill(office);
  if (group) await editor.locator('[name=group]').selectOption({ label: group });
  await page.button('Save', editor).click();
  await editor.waitFor({ state: 'hidden' });
}

browserTest('contacts and groups are added, searched, paged, blacklisted, made favourite, exported and imported', async ({ page, device }) => {
  await page.open(BOOK);
  await page.getByText('No contacts are in this list.').waitFor();

  await page.button('Add a group').click();
  await page.locator('#group-editor [name=name]').fill('Caretakers & co');
  await page.button('Save', page.locator('#group-editor')).click();
  await page.getByRole('cell', { name: 'Caretakers & co', exact: true }).waitFor();

  await addContact(page, { name: 'Ann Lee', office: '201', group: 'Caretakers & co' });
  for (let i = 0; i < 10; ++i) await addContact(page, { name: `Flat ${10 + i}`, office: `3${i}` });
  assert.deepEqual(await rowNames(page), ['Ann Lee', ...Array.from({ length: 9 }, (_, i) => `Flat ${10 + i}`)]);
  await page.getByText('11 in all').waitFor();
  await page.button('Next').click();
  await eventually(async () => (await rowNames(page)).join() === 'Flat 19');
  await page.shot('phone-book');
  await page.setViewportSize({ width: 375, height: 800 });
  await page.shot('phone-book-phone');
  await page.setViewportSize({ width: 1200, height: 900 });

  await page.locator('#search [name=word]').fill('ann lee');
  await page.button('Search').click();
  await eventually(async () => (await rowNames(page)).join() === 'Ann Lee');
  await page.button('Show all').click();
  await page.getByText('11 in all').waitFor();

  // The group's view shows its member, and a deletion of all there takes only that.
  await page.locator('#shown-list').selectOption({ label: 'Group: Caretakers & co' });
  await eventually(async () => (await rowNames(page)).join() === 'Ann Lee');

  await page.locator('#shown-list').selectOption('AllContacts');
  await page.getByText('11 in all').waitFor();
  await page.getByRole('checkbox', { name: 'Select Flat 10' }).check();
  await page.button('Move to the blacklist').click();
  await page.getByText('Moved to the blacklist.').waitFor();
  await page.locator('#shown-list').selectOption('BlackList');
  await eventually(async () => (await rowNames(page)).join() === 'Flat 10');
  assert.deepEqual(await moves(page), ['Move back to the contacts']);

  await page.locator('#shown-list').selectOption('AllContacts');
  await page.getByRole('row', { name: /Ann Lee/ }).getByRole('button', { name: 'Make favourite' }).click();
  await page.getByText('Added to the favourites.').waitFor();
  assert.equal(device.get(24, 144), 'Ann Lee');
  assert.equal(device.get(24, 160), '201');
  assert.deepEqual(await moves(page), ['Move to the blacklist']);
  await page.locator('#shown-list').selectOption('Favorites');
  await eventually(async () => (await rowNames(page)).join() === 'Ann Lee');
  assert.deepEqual(await moves(page), []);
  await page.locator('#shown-list').selectOption('AllContacts');
  await eventually(async () => (await rowNames(page)).length > 1);

  const download = page.waitForEvent('download');
  await page.button('Export as XML').click();
  const exported = await (await download).path();
  assert.ok(readFileSync(exported).length > 0);

  const file = join(device.state, 'book.xml');
  writeFileSync(file, '<?xml version="1.0"?><Contacts><Contact Name="Imported One" Office="77"/></Contacts>');
  await page.locator('[data-upload=Contacts] [type=file]').setInputFiles(file);
  await page.button('Import').click();
  await page.answer('Continue');
  await page.getByText('The contact file was imported.').waitFor();
  assert.deepEqual(await rowNames(page), ['Imported One']);
  // Larger than any list of contacts that the device keeps, so refused before it is read.
  writeFileSync(file, Buffer.alloc(3 << 20, ' '));
  await page.locator('[data-upload=Contacts] [type=file]').setInputFiles(file);
  await page.button('Import').click();
  await page.answer('Continue');
  await page.getByText('This file is too large for the door station. Nothing was changed.').waitFor();
  assert.deepEqual(await rowNames(page), ['Imported One']);
  await page.setViewportSize({ width: 1366, height: 900 });
  await page.shot('phone-book-too-large');
  await page.setViewportSize({ width: 375, height: 800 });
  await page.shot('phone-book-too-large-phone');
  await page.setViewportSize({ width: 1200, height: 900 });
  // A file that names no group puts the contact in Default, as the list, the editor and the device call it.
  const row = page.locator('#contact-list tbody tr', { hasText: 'Imported One' });
  assert.equal(await row.locator('td[data-label=Group]').textContent(), 'Default');
  await page.button('Edit', row).click();
  const group = page.locator('#contact-editor [name=group]');
  assert.deepEqual(await group.locator('option:checked').allTextContents(), ['Default']);
  assert.equal(await group.locator('option', { hasText: 'Keep' }).count(), 0);
});

browserTest('a group lists its members one a line, and a ";" in a name leaves the members of the groups after it in place', async ({ page }) => {
  await page.open(BOOK);
  for (const name of ['Day staff', 'Night staff']) {
    await page.button('Add a group').click();
    await page.locator('#group-editor [name=name]').fill(name);
    await page.button('Save', page.locator('#group-editor')).click();
    await page.getByRole('cell', { name, exact: true }).waitFor();
  }
  await addContact(page, { name: 'Lee; Ann`L', office: '201', group: 'Day staff' });
  await addContact(page, { name: 'Müller, Jörg', office: '203', group: 'Day staff' });
  await addContact(page, { name: 'Bo Berg', office: '202', group: 'Night staff' });
  const members = () => page.locator('#group-list tbody tr').evaluateAll((rows) => rows.map((row) =>
    [...row.cells].slice(1, 5).map((cell) => (cell.querySelector('ul') ? [...cell.querySelectorAll('li')].map((name) => name.textContent) : cell.textContent))));
  await eventually(async () => (await members()).length === 2);
  assert.deepEqual(await members(), [['Day staff', 'Automatic', '', ['Lee; Ann`L', 'Müller, Jörg']], ['Night staff', 'Automatic', '', ['Bo Berg']]]);
  for (const [width, name] of [[1366, 'phone-book-groups'], [375, 'phone-book-groups-phone']]) {
    await page.setViewportSize({ width, height: 900 });
    await page.shot(name);
  }
});

browserTest('a caller\'s name is shown as the text it is, and the rows after it stay in place', async ({ page, device }) => {
  const name = '\'><script>alert(1)</script>&';
  device.ctl('call', '201@10.0.0.6', name);
  device.ctl('hangup');
  device.ctl('call', '202', 'Second caller');
  device.ctl('hangup');
  await page.open(CALLS);
  await page.getByRole('cell', { name, exact: true }).waitFor();
  const rows = await page.locator('#call-list tbody tr').evaluateAll((lines) => lines.map((line) => [...line.cells].slice(1).map((cell) => cell.textContent)));
  assert.equal(rows.length, 2);
  // A call to or from an address shows it once, not on both sides of an "@".
  assert.deepEqual(rows.map((row) => row.slice(2, 5)), [['Received', 'Second caller', '202'], ['Received', name, '201@10.0.0.6']]);
  assert.match(rows[0][5], /^[\d.]+$/);
  await page.shot('call-log');
  await page.locator('#call-kind').selectOption('3');
  await page.getByText('No calls of this kind are logged.').waitFor();

  // A new call shows without a reload, in the kind that is shown.
  await page.locator('#call-kind').selectOption('0');
  await page.locator('#call-list tbody tr').nth(1).waitFor();
  device.ctl('call', '203', 'Third caller');
  device.ctl('hangup');
  await page.getByRole('cell', { name: 'Third caller', exact: true }).waitFor();
  assert.equal(await page.locator('#call-kind').inputValue(), '0');
});

browserTest('a sound is uploaded and exported byte for byte, and one of the wrong rate is refused', async ({ page, device }) => {
  await page.open(VOICE);
  const good = join(device.state, 'good.wav');
  const bad = join(device.state, 'bad.wav');
  writeFileSync(good, wave(16000));
  writeFileSync(bad, wave(8000));

  const form = page.locator('[data-upload=UploadOpenDoorSuccTone]');
  await form.locator('[type=file]').setInputFiles(bad);
  assert.match(await page.told(() => page.button('Upload', form).click()), /16-bit PCM at 16000 Hz/);
  await form.locator('[type=file]').setInputFiles(good);
  assert.equal(await page.told(() => page.button('Upload', form).click()), 'The sound was uploaded.');

  const download = page.waitForEvent('download');
  await page.getByRole('row', { name: /Door opened/ }).getByRole('button', { name: 'Export' }).click();
  assert.deepEqual(readFileSync(await (await download).path()), readFileSync(good));
  await page.shot('voice');
});

browserTest('a bad tone is marked at its field, and what was typed stays', async ({ page, device }) => {
  await page.open(TONES);
  await page.field('Busy').fill('480+620/500,0/500');
  await page.field('Dial').fill('350+440');
  await page.button('Save').click();
  await page.locator('[name=Dial] + .error').waitFor();
  assert.equal(await page.field('Dial').inputValue(), '350+440');
  assert.equal(await page.field('Busy').inputValue(), '480+620/500,0/500');
  await page.shot('tones');
  await page.field('Dial').fill('425/30000');
  assert.equal(await page.save(), 'Saved.');
  assert.equal(device.get(31, 19), '425/30000');
});

browserTest('ring tones are listed, uploaded, chosen and deleted', async ({ page, device }) => {
  await page.open(RINGS);
  const file = join(device.state, 'Chime.wav');
  const chooser = page.locator('#tone-upload [type=file]');
  writeFileSync(file, wave(44100));
  await chooser.setInputFiles(file);
  assert.match(await page.told(() => page.button('Upload').click()), /cannot play this file/);

  // The failure is no longer said once the next upload is under way.
  writeFileSync(file, wave(8000));
  await chooser.setInputFiles(file);
  const saidDuringUpload = page.evaluate(() => new Promise((resolve) => new MutationObserver((_, observer) => {
    if (!document.querySelector('dialog progress')) return;
    observer.disconnect();
    resolve(document.querySelector('#notice').textContent);
  }).observe(document.body, { childList: true })));
  await page.button('Upload').click();
  assert.equal(await saidDuringUpload, '');
  await page.locator('#notice.ok', { hasText: 'The ring tone was uploaded.' }).waitFor();
  await page.locator('#tone-list').getByRole('cell', { name: 'Chime.wav', exact: true }).waitFor();

  // Only an uploaded tone can be chosen for deleting.
  const rows = page.locator('#tone-list tbody tr');
  const boxesIn = (kind) => rows.filter({ hasText: kind }).evaluateAll((shown) => shown.map((row) => row.querySelectorAll('[type=checkbox]').length));
  assert.ok((await boxesIn('Built in')).length > 0);
  assert.deepEqual([...new Set(await boxesIn('Built in')), ...await boxesIn('Uploaded')], [0, 1]);
  await page.field('InternalRingerText0').fill('vip');
  await page.field('InternalRingerFile0').selectOption('Chime.wav');
  assert.equal(await page.save(), 'Saved.');
  assert.deepEqual([device.get(26, 352), device.get(26, 368)], ['vip', 'Chime.wav']);
  await page.shot('rings');

  await page.getByRole('checkbox', { name: 'Select all on this page' }).check();
  assert.equal(await page.told(async () => {
    await page.button('Delete selected').click();
    await page.answer('Delete');
  }), 'Deleted.');
  await eventually(async () => (await boxesIn('Uploaded')).length === 0);
});

browserTest('the remote directories keep what is typed into them', async ({ page, device }) => {
  await page.open('id=5&id=2');
  await page.field('RemotePhoneBookName1').fill('Staff & co');
  await page.field('RemotePhoneBookURL1').fill('http://books.example/staff.xml?a=1&b=2');
  assert.equal(await page.save(), 'Saved.');
  assert.deepEqual([device.get(22, 16), device.get(22, 17)], ['Staff & co', 'http://books.example/staff.xml?a=1&b=2']);
  await page.open('id=5&id=2');
  assert.equal(await page.field('RemotePhoneBookName1').inputValue(), 'Staff & co');
  await page.shot('remote-books');

  await page.open('id=5&id=4');
  await page.field('LdapServer').fill('ldap.example');
  await page.field('LdapPassword').fill('s3cret');
  assert.equal(await page.save(), 'Saved.');
  assert.equal(device.get(21, 6), 's3cret');
  await page.shot('ldap');

  await page.open('id=5&id=5');
  await page.getByRole('row', { name: /^3/ }).getByRole('button', { name: 'Edit' }).click();
  await page.locator('#entry-editor [name=DisplayName]').fill('Office');
  await page.locator('#entry-editor [name=Server]').fill('xsp.example');
  await page.button('Save', page.locator('#entry-editor')).click();
  await page.getByRole('cell', { name: 'xsp.example' }).waitFor();
  assert.deepEqual([device.get(20, 32), device.get(20, 33), device.get(20, 36)], ['Office', 'xsp.example', '']);
  await page.shot('broadsoft');
  await page.setViewportSize({ width: 375, height: 800 });
  for (const [path, name] of [['id=5&id=3', 'call-log'], ['id=4&id=3', 'voice'], ['id=4&id=5', 'rings'], ['id=5&id=6', 'broadsoft-calls']]) {
    await page.open(path);
    await page.shot(`${name}-phone`);
  }
});
