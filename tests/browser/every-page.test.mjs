// What holds for every page: it loads cleanly, is small, is labelled, fits a phone, and keeps what is typed into it.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe } from 'node:test';
import { browserTest, pagePaths } from './device.mjs';

const MAX_SCRIPT_AND_STYLE = 48 * 1024;
const DEVICES = 3;

/**
 * By page, where the general rule does not do:
 *   type       what to type into a field, or null to leave it alone
 *   notStored  fields whose value is not a setting of its own, and is only looked for on the page
 *   notShown   fields that are write-only without being passwords
 *   masked     secrets that show "********" once they are stored
 *   noPage     the path answers fragments only, and has no page to open
 *   restarts   a save restarts the web server, and with it every session
 *   fill       gives the page's lists some rows first, with words and numbers as long as real ones
 */
const MASK = '********';
/** The pages that stand alone, without the menu: the log-in page and the one that says the device is busy. */
const ALONE = ['id=8', 'id=9'];
const CONTACTS = `<?xml version="1.0"?><Contacts>
  <Group Name="Residents" Description="Everyone who lives here"/>
  <Group Name="Caretakers and cleaning staff" Description="Who looks after the house"/>
  <Contact Name="Ann Lee-Marchetti" Office="+493012345678" Mobile="01711234567" Other="01711234567" Floor="12" Group="Residents"/>
  <Contact Name="Caretaker" Office="+493012345600" Floor="0"/></Contacts>`;
const KEY = 'Name="Ann Lee-Marchetti" Door="1" Start="07:30" End="22:00" Days="12345" Schedules="1001" Floor="12"';

/** Opens a page and imports a list file through its upload form. */
async function importFile(page, device, path, name, text) {
  const file = join(device.state, name);
  if (name.endsWith('.tgz')) {
    // The users' archive holds the user file in a folder of its own.
    mkdirSync(join(device.state, 'UserData'), { recursive: true });
    writeFileSync(join(device.state, 'UserData/User.xml'), text);
    execFileSync('tar', ['-czf', file, '-C', device.state, 'UserData']);
  } else {
    writeFileSync(file, text);
  }
  await openPage(page, path);
  await page.locator('form[data-upload] [type=file]').first().setInputFiles(file);
  const notice = page.locator('#notice:not(:empty)');
  const question = page.locator('dialog.passing:has(button)');
  await page.button('Import').first().click();
  await notice.or(question).first().waitFor();
  if (await question.count()) await page.answer('Continue');
  assert.equal(await notice.getAttribute('class'), 'ok', await notice.textContent());
}
const SPECIAL = {
  // An address must fit its mask.
  'id=2&id=1': { type: { LANIPAddr: '10.9.1.7', LANSubnetMask: '255.255.0.0', RouterIPAddr: '10.8.1.1', RouterSubnetMask: '255.255.254.0' } },
  // A new web port restarts the web server. Switching HTTP off would cut off the browser.
  'id=2&id=2': { type: { HttpEnable: null }, restarts: true },
  // The manual time becomes the clock, not a setting.
  'id=4&id=1': { type: { ManualTime: null } },
  // The keypad PIN and the signalling key are secrets that the page shows masked.
  'id=4&id=2': { masked: ['KeypadUnLockPIN'] },
  'id=3&id=2': { masked: ['SignalEncrypKey'] },
  // The log texts behind the system log page, fetched as fragments.
  'id=6&id=4': { noPage: true },
  // The model name is the device's own, kept beside the settings rather than among them.
  'id=10': { notStored: ['Model'] },
  // The echo suppression level lives in the audio engine's profile.
  'id=130&id=11': { notStored: ['AECLevel'] },
  // The display's contrast is the device's own, kept beside the settings.
  'id=734': { notStored: ['Contrast'] },
  // Lists with rows in them, so that their tables show words and numbers.
  'id=5&id=1': { fill: (page, device) => importFile(page, device, 'id=5&id=1', 'contacts.xml', CONTACTS) },
  'id=130&id=18': {
    fill: (page, device) => importFile(page, device, 'id=130&id=18', 'users.tgz', `<Users><User UserID="20260101" Name="Ann Lee-Marchetti" Floor="12">
      <PIN Code="12345678"/><Card Code="00C0FFEE"/><Card Code="1234567890ABCDEF"/></User></Users>`),
  },
  'id=130&id=19': { fill: (page, device) => importFile(page, device, 'id=130&id=19', 'cards.xml', `<ICKeys><Key ID="1" Code="00C0FFEE" ${KEY}/></ICKeys>`) },
  'id=130&id=20': { fill: (page, device) => importFile(page, device, 'id=130&id=20', 'pins.xml', `<PrivateKeys><Key ID="1" Code="12345678" ${KEY}/></PrivateKeys>`) },
  'id=130&id=21': {
    fill: (page, device) => importFile(page, device, 'id=130&id=21', 'Schedule.xml',
      '<Schedules><Schedule ID="1001" Name="Office hours" Date="2026-01-01/2026-12-31" Days="12345" Time="08:00-18:00"/></Schedules>'),
  },
  'id=5&id=3': {
    fill(page, device) {
      for (const number of ['+493012345678@10.0.0.6', '201']) {
        device.ctl('call', number, 'Ann Lee-Marchetti');
        device.ctl('hangup');
      }
    },
  },
  'id=130&id=22': { fill: (page, device) => device.ctl('card', '00C0FFEE') },
  // "user" is switched on only once it has a password of its own.
  'id=7&id=1': { fill: (page, device) => device.ctl('set', '26', '328', 'a password of its own') },
};

/** In the browser: gives each field of a form a new value that it accepts, and returns them. */
async function typeEverywhere(form, given) {
  const { checkFields, fieldsOf, valueOf } = await import('/js/fields.js');
  const guesses = (field, n) => {
    if (field.options) return [...field.options].filter((option) => !option.disabled).map((option) => option.value).reverse();
    if (field.type === 'time') return [`1${n % 10}:${10 + (n % 50)}`];
    if (field.type === 'date') return [`2031-03-${10 + (n % 18)}`];
    const low = Number(field.min || 0);
    if (['number', 'range'].includes(field.type)) return [low + 100 + n, low + n, low + 1, low].map(String);
    return [`a&b=c 'd' "%41+/#$\`A<i>é${n}`, `&'%+\`é${n}`, `http://h.example/?a=1&b='%41+\`A${n}`, `h${n}.example`, `10.9.${n}.7`,
      `a${n}@h.example`, `${7000 + n}`, `${7000 + n}`.repeat(2), `${n % 10}`, `1${n % 10}:${10 + (n % 50)}`, `!${350 + n}+440/${100 + n},0/500`];
  };
  const typed = [];
  for (const [n, field] of fieldsOf(form).entries()) {
    if (field.type === 'hidden' || field.disabled || field.readOnly || given[field.name] === null) continue;
    const old = valueOf(field);
    const accepts = (guess) => (field.value = guess) !== old && field.value === guess && checkFields(form, [field]);
    if (field.type === 'checkbox') field.checked = given[field.name] ?? !field.checked;
    else if (field.options?.length === 1) continue;
    else if (!(field.name in given ? [given[field.name]] : guesses(field, n)).some(accepts)) throw new Error(`${field.name} accepts nothing`);
    for (const type of ['input', 'change']) field.dispatchEvent(new Event(type, { bubbles: true }));
    if (valueOf(field) !== old) typed.push({ name: field.name, value: valueOf(field), secret: field.type === 'password' });
  }
  return typed;
}

const shownValues = async (form) => {
  const { fieldsOf, valueOf } = await import('/js/fields.js');
  return Object.fromEntries(fieldsOf(form).map((field) => [field.name, valueOf(field)]));
};

const unlabelledFields = () => [...document.querySelectorAll('input:not([type=hidden]), select, textarea')]
  .filter((field) => !field.ariaLabel && ![...field.labels].some((label) => label.textContent.trim()))
  .map((field) => field.outerHTML);

/** The text fields of settings that take more than the store holds, which the device would refuse only on saving. */
const unboundedFields = () => [...document.querySelectorAll('form[data-settings] :is(input, textarea)')]
  .filter((field) => ['text', 'password', 'email', 'url', 'search', 'tel', 'textarea'].includes(field.type) && !(field.maxLength > 0 && field.maxLength <= 511))
  .map((field) => field.name);

/** In the browser: the table headings that have no words, not even those of a labelled control. */
const unnamedHeadings = () => [...document.querySelectorAll('th')]
  .filter((heading) => !heading.textContent.trim() && ![...heading.querySelectorAll('[aria-label]')].some((control) => control.ariaLabel.trim()))
  .map((heading) => `${heading.closest('table').id || heading.closest('section, fieldset')?.querySelector('h2, legend')?.textContent}: column ${heading.cellIndex + 1}`);

const scriptAndStyleBytes = () => performance.getEntriesByType('resource')
  .filter(({ name }) => /\.(js|css)(\?|$)/.test(name)).reduce((sum, { decodedBodySize }) => sum + decodedBodySize, 0);

/**
 * In the browser: the words of table cells that are broken inside (a break after a hyphen is a break between words),
 * and the choices in tables that are too narrow for their longest option.
 */
function cutInTables() {
  const cut = [];
  const lines = (range) => new Set([...range.getClientRects()].filter(({ width }) => width > 0).map(({ bottom }) => Math.round(bottom))).size;
  for (const cell of document.querySelectorAll('td, th')) {
    if (!cell.checkVisibility()) continue;
    const texts = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT);
    while (texts.nextNode()) {
      const text = texts.currentNode;
      if (text.parentElement.closest('select, textarea')) continue;
      for (const { 0: word, index } of text.data.matchAll(/[^\s-]+-?/g)) {
        const range = document.createRange();
        range.setStart(text, index);
        range.setEnd(text, index + word.length);
        if (lines(range) > 1) cut.push(`"${word}" is broken`);
      }
    }
  }
  for (const select of document.querySelectorAll(':is(td, th) select')) {
    if (!select.checkVisibility()) continue;
    // A select as wide as it likes is as wide as its longest option.
    const natural = select.cloneNode(true);
    natural.removeAttribute('name');
    natural.style.cssText = 'position: absolute; visibility: hidden; width: auto; min-width: 0; max-width: none';
    select.after(natural);
    const [needed, has] = [natural, select].map((each) => each.getBoundingClientRect().width);
    natural.remove();
    if (has < needed - 0.5) cut.push(`the choices of ${select.name || select.ariaLabel} are cut`);
  }
  return cut;
}

/** In the browser: the tables that scroll inside their cards. */
const scrollingTables = () => [...document.querySelectorAll(':is(section, fieldset):has(> table)')]
  .filter((card) => card.scrollWidth > card.clientWidth).map((card) => card.querySelector('table').id || card.textContent.trim().slice(0, 30));

/**
 * In the browser: the controls that take less than 24 by 24 px (WCAG 2.5.8). A check box or a radio button counts with
 * its label, which takes a click for it.
 */
function smallTargets() {
  const MIN = 24 - 0.5;
  const small = [];
  for (const control of document.querySelectorAll('a[href], button, input:not([type=hidden]), select, textarea, summary')) {
    if (!control.checkVisibility({ visibilityProperty: true }) || control.closest('.skip')) continue;
    const boxes = [control, ...(['checkbox', 'radio'].includes(control.type) ? control.labels : [])].map((each) => each.getBoundingClientRect());
    const { width, height } = boxes.reduce((all, box) => {
      const left = Math.min(all.left, box.left);
      const top = Math.min(all.top, box.top);
      return new DOMRect(left, top, Math.max(all.right, box.right) - left, Math.max(all.bottom, box.bottom) - top);
    });
    if (width < MIN || height < MIN) {
      small.push(`${control.tagName.toLowerCase()} "${(control.textContent.trim() || control.ariaLabel || control.name || control.type).slice(0, 40)}" ${Math.round(width)}x${Math.round(height)}`);
    }
  }
  return [...new Set(small)];
}

/** In the browser: the selects that reach past the card that they stand in. */
const selectsOutsideCards = () => [...document.querySelectorAll('select')].filter((select) => {
  const card = select.closest('section, fieldset, dialog, main');
  return select.checkVisibility() && card && select.getBoundingClientRect().right > card.getBoundingClientRect().right + 0.5;
}).map((select) => select.name || select.id || select.ariaLabel);

/**
 * In the browser: what is wrong with a failure notice, which must leave the header's buttons free, offer to close, and
 * stay until it is closed.
 */
async function noticeFaults() {
  const { notify } = await import('/js/ui.js');
  const faults = [];
  notify('The file could not be imported: it is no user file, or it could not be decrypted or understood. Nothing was imported.', false);
  const notice = document.querySelector('#notice');
  const { top, bottom } = notice.getBoundingClientRect();
  for (const control of document.querySelectorAll('header button, header a')) {
    const box = control.getBoundingClientRect();
    if (control.checkVisibility() && box.bottom > top && box.top < bottom) faults.push(`it covers ${control.textContent.trim()}`);
  }
  const close = document.querySelector('#notices button[aria-label]');
  if (!close?.checkVisibility()) faults.push('it has no close button');
  close?.click();
  if (notice.textContent) faults.push('the close button leaves it');
  return faults;
}

/** Sets the width of the window, and waits until the page has been laid out for it. */
async function resize(page, width, height) {
  await page.setViewportSize({ width, height });
  await page.waitForFunction((shown) => innerWidth === shown, width);
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

async function checkLooks(page, path) {
  const name = `page-${path.replaceAll('id=', '').replace('&', '-')}`;
  assert.deepEqual(await page.evaluate(unlabelledFields), []);
  assert.deepEqual(await page.evaluate(unboundedFields), [], 'without a maxlength');
  assert.deepEqual(await page.evaluate(unnamedHeadings), [], 'a table heading without words');
  const bytes = await page.evaluate(scriptAndStyleBytes);
  assert.ok(bytes <= MAX_SCRIPT_AND_STYLE, `too much script and style: ${bytes} bytes`);
  await resize(page, 375, 700);
  if (process.env.SCREENSHOTS) await page.shot(`${name}-phone`);
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 375), 'it scrolls sideways on a phone');
  assert.deepEqual(await page.evaluate(cutInTables), [], 'on a phone');
  assert.deepEqual(await page.evaluate(smallTargets), [], 'too small to tap on a phone');
  assert.deepEqual(await page.evaluate(selectsOutsideCards), [], 'a select reaches past its card on a phone');
  assert.deepEqual(await page.evaluate(noticeFaults), [], 'a notice on a phone');
  // The width of a common laptop's screen, less a scroll bar.
  await resize(page, 1350, 900);
  if (process.env.SCREENSHOTS) await page.shot(name);
  assert.deepEqual(await page.evaluate(cutInTables), [], 'on a laptop');
  assert.deepEqual(await page.evaluate(scrollingTables), [], 'a table scrolls on a laptop');
}

/** Opens a page, and makes sure that it is the one asked for, not the log-in page or the one for a busy device. */
async function openPage(page, path) {
  await page.open(path);
  if (!ALONE.includes(path)) assert.equal(await page.locator('main.alone').count(), 0, 'the log-in page or the busy page came instead');
}

async function checkSaving(page, device, path, form) {
  const { type = {}, notStored = [], notShown = [], masked = [], restarts = false } = SPECIAL[path] ?? {};
  const before = device.settings();
  const typed = await form.evaluate(typeEverywhere, type);
  if (!typed.length) return;

  await page.locator('#notice').evaluate((notice) => notice.replaceChildren());
  await page.button('Save', form).click();
  const question = page.locator('dialog.passing:has(button)');
  await page.locator('#notice:not(:empty), [aria-invalid]').or(question).first().waitFor();
  if (await page.locator('#notice:empty').count() && await question.count()) await question.locator('.primary').click();
  assert.deepEqual(await page.locator('[aria-invalid]').evaluateAll((fields) => fields.map((field) => `${field.name}: ${field.nextSibling.textContent}`)), []);
  assert.equal(await page.locator('#notice:not(:empty)').getAttribute('class'), 'ok', await page.locator('#notice').textContent());

  // Each value is looked for among the saved settings that changed, and no setting counts twice.
  const changed = [...device.settings('--saved')].filter(([address, value]) => before.get(address) !== value).map(([, value]) => value);
  const isStored = ({ value }) => changed.includes(value) && changed.splice(changed.indexOf(value), 1);
  assert.deepEqual(typed.filter((each) => !notStored.includes(each.name) && !isStored(each)), [], 'not in the store');

  if (restarts) {
    // The page may first offer the reboot that some of its fields need.
    const later = page.button('Later', page.locator('dialog.passing'));
    await later.or(page.locator('#login')).first().waitFor();
    if (await later.count()) await later.click();
    await page.locator('#login').waitFor();
    await page.enterPassword();
    await page.locator('body.ready #menu').waitFor({ state: 'attached' });
  }
  await openPage(page, path);
  const shown = await form.evaluate(shownValues);
  const expected = typed.map(({ name, value, secret }) => [name, masked.includes(name) ? MASK : secret || notShown.includes(name) ? '' : value]);
  assert.deepEqual(typed.map(({ name }) => [name, shown[name]]), expected);
  const html = await page.content();
  assert.deepEqual(typed.filter(({ secret, value }) => secret && value.length > 6 && html.includes(value)), [], 'a secret is on the page');
}

describe('every page', { concurrency: true }, () => {
  const paths = pagePaths().filter((path) => !SPECIAL[path]?.noPage && new RegExp(process.env.PAGES ?? '').test(path));
  for (let share = 0; share < Math.min(DEVICES, paths.length); ++share) {
    browserTest(`share ${share + 1}`, async ({ page, device }) => {
      page.on('dialog', (dialog) => dialog.accept());
      const failures = [];
      for (const path of paths.filter((_, i) => i % DEVICES === share)) {
        try {
          await SPECIAL[path]?.fill?.(page, device);
          await openPage(page, path);
          await checkLooks(page, path);
          for (const form of await page.locator('form[data-settings]').all()) await checkSaving(page, device, path, form);
        } catch (error) {
          failures.push(`${path}: ${error.message}`);
        }
      }
      assert.ok(!failures.length, failures.join('\n\n'));
    });
  }
});
