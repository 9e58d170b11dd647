// Call tones: the countries, a check of each tone as it is typed, and the marks of the tones that the device refused.
import { cellsOf } from '../device.js';
import { showError } from '../fields.js';
import { onValues } from '../page.js';
import { $, $$, setOptions, t } from '../ui.js';

// As the device checks it: parts of one or two frequencies and a duration, an optional "!" before each.
const FREQUENCY = '(?:[0-9]|[1-9][0-9]{1,2}|[1-3][0-9]{3}|4000)';
const PART = `!?${FREQUENCY}(?:\\+${FREQUENCY})?/(?:[1-9][0-9]{0,3}|[12][0-9]{4}|30000)`;
const TONE = `${PART}(?:,${PART}){0,7}`;
const WRONG = 'Write a tone as frequencies and milliseconds, such as 480+620/500,0/500.';

for (const field of $$('.tone')) Object.assign(field, { pattern: TONE, title: t(WRONG), maxLength: 255 });

const form = $('form[data-settings]');
onValues((values) => {
  const cells = cellsOf(values.TonesCountryList);
  const countries = [];
  for (let i = 0; i + 1 < cells.length; i += 2) countries.push([cells[i], t(cells[i + 1])]);
  setOptions($('#country'), countries);
});

// After a refusal the device names the posted fields that it would not take. They still hold what was typed, which
// the values that follow leave alone, and so the marks stay.
onValues((values) => {
  for (const name of (values.ToneResultName ?? '').split('&').filter(Boolean)) {
    const field = form.elements[name.slice(1)];
    if (field) showError(field, t(WRONG));
  }
});
