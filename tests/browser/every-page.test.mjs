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
 */
const SPECIAL = {
  // An address must fit its mask.
  'id=2&id=1': { type: { LANIPAddr: '10.9.1.7', LANSubnetMask: '255.255.0.0', RouterIPAddr: '10.8.1.1', RouterSubnetMask: '255.255.254.0' } },
  // The manual time becomes the clock, not a setting.
  'id=4&id=1': { type: { ManualTime: null } },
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
      `a${n}@h.example`, `${7000 + n}`, `${7000 + n}`.repeat(2), `${n % 10}`];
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

async function checkSaving(page, device, path, form) {
  const { type = {}, notStored = [], notShown = [] } = SPECIAL[path] ?? {};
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

  await page.open(path);
  const shown = await form.evaluate(shownValues);
  const expected = typed.map(({ name, value, secret }) => [name, secret || notShown.includes(name) ? '' : value]);
  assert.deepEqual(typed.map(({ name }) => [name, shown[name]]), expected);
  const html = await page.content();
  assert.deepEqual(typed.filter(({ secret, value }) => secret && value.length > 6 && html.includes(value)), [], 'a secret is on the page');
}

describe('every page', { concurrency: true }, () => {
  const paths = pagePaths().filter((path) => new RegExp(process.env.PAGES ?? '').test(path));
  for (let share = 0; share < Math.min(DEVICES, paths.length); ++share) {
    browserTest(`share ${share + 1}`, async ({ page, device }) => {
      page.on('dialog', (dialog) => dialog.accept());
      const failures = [];
      for (const path of paths.filter((_, i) => i % DEVICES === share)) {
        try {
          await page.open(path);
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
