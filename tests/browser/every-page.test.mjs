// What holds for every page: it loads cleanly, is small, is labelled, fits a phone, and keeps what is typed into it.
import assert from 'node:assert/strict';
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
 */
const MASK = '********';
/** The pages that stand alone, without the menu: the log-in page and the one that says the device is busy. */
const ALONE = ['id=8', 'id=9'];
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

const scriptAndStyleBytes = () => performance.getEntriesByType('resource')
  .filter(({ name }) => /\.(js|css)(\?|$)/.test(name)).reduce((sum, { decodedBodySize }) => sum + decodedBodySize, 0);

async function checkLooks(page, path) {
  const name = `page-${path.replaceAll('id=', '').replace('&', '-')}`;
  assert.deepEqual(await page.evaluate(unlabelledFields), []);
  if (await page.locator('form[data-settings]').count()) assert.ok((await page.evaluate(scriptAndStyleBytes)) <= MAX_SCRIPT_AND_STYLE, 'too much script');
  await page.setViewportSize({ width: 375, height: 700 });
  if (process.env.SCREENSHOTS) await page.shot(`${name}-phone`);
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 375), 'it scrolls sideways on a phone');
  await page.setViewportSize({ width: 1200, height: 900 });
  if (process.env.SCREENSHOTS) await page.shot(name);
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
