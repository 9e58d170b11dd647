import assert from 'node:assert/strict';
import { browserTest, eventually } from './device.mjs';

const BASIC = 'id=3&id=1';
const ADVANCED = 'id=3&id=2';
const DIAL_PLAN = 'id=4&id=7';
const ACTION_URLS = 'id=4&id=10';

const optionsOf = (page, id) => page.locator(`#${id} option`).allTextContents();

browserTest('two browsers edit two accounts, and the second registers', async ({ page, device, anotherPage }) => {
  await page.open(BASIC);
  const other = await anotherPage();
  await other.open(BASIC);
  await other.locator('#account').selectOption({ label: 'Account 2' });
  await eventually(async () => (await other.field('FirstSIPServerPort').inputValue()) === '5060' && (await other.locator('#account').inputValue()) === '1');

  await page.field('DisplayName').fill('Front & door');
  assert.equal(await page.save(), 'Saved.');
  await other.field('AccountActive').check();
  await other.field('FirstSIPServerAddr').fill('sip.example.org');
  await other.field('DisplayName').fill('Back door');
  await other.field('AccountPwd').fill('s3cret');
  assert.equal(await other.save(), 'Saved.');

  assert.deepEqual([device.get(0, 3), device.get(1, 3), device.get(1, 6), device.get(0, 1), device.get(1, 1)],
    ['Front & door', 'Back door', 's3cret', '0', '1']);
  await other.locator('output.registration', { hasText: /^Registered$/ }).waitFor();
  await other.shot('sip-account');
  assert.equal(await page.locator('output.registration').textContent(), 'Not registered');
  await page.open(ADVANCED);
  assert.equal(await page.locator('#account').inputValue(), '0');
  await other.open(ADVANCED);
  assert.equal(await other.locator('#account').inputValue(), '1');
});

browserTest('codecs are put in order by keyboard and by buttons', async ({ page, device }) => {
  await page.open(ADVANCED);
  assert.deepEqual(await optionsOf(page, 'enabled-codecs'), ['PCMU', 'PCMA', 'G729', 'G722']);
  const enabled = page.locator('#enabled-codecs');
  await enabled.selectOption('G729');
  await enabled.press('Alt+ArrowUp');
  await enabled.press('Alt+ArrowUp');
  assert.deepEqual(await optionsOf(page, 'enabled-codecs'), ['G729', 'PCMU', 'PCMA', 'G722']);
  await enabled.selectOption('PCMU');
  await page.button('Disable').click();
  assert.deepEqual(await optionsOf(page, 'disabled-codecs'), ['PCMU']);
  await page.shot('sip-codecs');
  await page.setViewportSize({ width: 375, height: 700 });
  await page.emulateMedia({ colorScheme: 'dark' });
  await page.shot('sip-codecs-phone');

  assert.equal(await page.save(), 'Saved.');
  // Enable and priority of slots 4, 1, 5 and 0.
  assert.deepEqual([576, 578, 528, 530, 592, 594, 512].map((key) => device.get(0, key)), ['1', '4', '1', '3', '1', '2', '0']);
  assert.deepEqual(await optionsOf(page, 'enabled-codecs'), ['G729', 'PCMA', 'G722']);
  await page.open(ADVANCED);
  assert.deepEqual(await optionsOf(page, 'disabled-codecs'), ['PCMU']);
});

browserTest('a local port that another service uses is refused at the field', async ({ page, device }) => {
  await page.open(ADVANCED);
  for (const [port, text] of [['5072', /5072 is used by another service \(5072 to 5080\)/], ['5060', /5060 is used/]]) {
    await page.field('LocalSIPPort').fill(port);
    await page.button('Save').click();
    await page.locator('[name=LocalSIPPort] + .error', { hasText: text }).waitFor();
  }
  await page.field('MaxLocalSIPPort').fill('5075');
  await page.field('LocalSIPPort').fill('5064');
  await page.button('Save').click();
  await page.locator('[name=MaxLocalSIPPort] + .error', { hasText: /5072 to 5080/ }).waitFor();
  await page.field('MaxLocalSIPPort').fill('5071');
  assert.equal(await page.save(), 'Saved.');
  assert.deepEqual([device.get(0, 21), device.get(0, 29)], ['5064', '5071']);
});

browserTest('dial rules are added, edited, deleted, exported and imported', async ({ page, device }) => {
  await page.open(DIAL_PLAN);
  await page.getByText('There are no replace rules.').waitFor();
  const dialog = page.locator('#replace-editor');
  await page.button('Add a rule').click();
  await dialog.locator('[name=prefix]').fill('0/1');
  await page.button('Save', dialog).click();
  await dialog.locator('[name=prefix] + .error').waitFor();
  await dialog.locator('[name=prefix]').fill('00');
  await dialog.locator('[name=name]').fill('Abroad & away');
  await dialog.locator('[name=replace1]').fill('+');
  assert.equal(await page.told(() => page.button('Save', dialog).click()), 'The rule was saved.');
  await page.button('Add a rule').click();
  await dialog.locator('[name=prefix]').fill('00');
  assert.equal(await page.told(() => page.button('Save', dialog).click()), 'Another rule has this account and number.');
  await page.button('Cancel', dialog).click();

  const row = page.locator('#replace-rules tbody tr');
  await row.filter({ hasText: 'Abroad & away' }).waitFor();
  await page.button('Edit', row).click();
  await dialog.locator('[name=replace2]').fill('0049');
  assert.equal(await page.told(() => page.button('Save', dialog).click()), 'The rule was saved.');
  await row.filter({ hasText: '0049' }).waitFor();
  await page.shot('sip-dial-plan');

  const download = page.waitForEvent('download');
  await page.button('Export the replace rules').click();
  assert.equal((await download).suggestedFilename(), 'DialReplace.tgz');

  await row.locator('.select input').check();
  await page.button('Delete selected').click();
  assert.equal(await page.told(() => page.answer('Delete')), 'Deleted.');
  await page.getByText('There are no replace rules.').waitFor();

  const rules = '<DialReplace><Rule Line="1" Name="Office" Prefix="9" Replace1="100"/></DialReplace>';
  await page.locator('[name=RuleFile]').setInputFiles({ name: 'rules.xml', mimeType: 'text/xml', buffer: Buffer.from(rules) });
  await page.button('Import').click();
  assert.equal(await page.told(() => page.answer('Continue')), 'The replace rules were imported.');
  await row.filter({ hasText: 'Office' }).waitFor();
  await page.locator('[name=RuleFile]').setInputFiles({ name: 'rules.xml', mimeType: 'text/xml', buffer: Buffer.from('<Other/>') });
  await page.button('Import').click();
  assert.match(await page.told(() => page.answer('Continue')), /not a rule file/);
  await row.filter({ hasText: 'Office' }).waitFor();

  await page.locator('#rule-group').selectOption({ label: 'Block-out rules' });
  await page.getByText('There are no block-out rules.').waitFor();
  await page.button('Add a rule').click();
  await page.locator('#prefix-editor [name=prefix]').fill('0900');
  assert.equal(await page.told(() => page.button('Save', page.locator('#prefix-editor')).click()), 'The rule was saved.');
  await page.locator('#block-out-rules tbody tr', { hasText: '0900' }).waitFor();
  await page.setViewportSize({ width: 375, height: 700 });
  await page.shot('sip-dial-plan-phone');
});

browserTest('the action URL form, with all its URLs long, saves whole', async ({ page, device }) => {
  await page.open(ACTION_URLS);
  const fields = page.locator('form[data-settings] input:not([type=checkbox])');
  const names = await fields.evaluateAll((inputs) => inputs.map((input) => input.name));
  assert.equal(names.length, 61);
  const urlOf = (name) => `http://192.0.2.9/event?name=${name}&mac=$mac 100%'#+` + 'x'.repeat(440);
  for (const name of names) await page.field(name).fill(urlOf(name));
  await page.field('Active').check();
  assert.equal(await page.save(), 'Saved.');
  assert.equal(device.get(24, 821), '1');
  assert.equal(device.get(24, 840), urlOf('InputCClosed'));
  assert.equal(device.get(24, 775), urlOf('OutgoingCall'));
  await page.open(ACTION_URLS);
  for (const name of names) assert.equal(await page.field(name).inputValue(), urlOf(name), name);
});
