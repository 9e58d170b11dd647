// Shows a log or the process table. The text arrives HTML-escaped, with "<br>" after each line of a command's output.
import { fragmentText } from '../page.js';
import { $, $$, busy, notify, t } from '../ui.js';

const LOGS = 'id=6&id=4';

const asText = (html) => new DOMParser().parseFromString(html.replaceAll('<br>', ''), 'text/html').body.textContent;

for (const control of $$('[data-log]')) {
  control.onclick = () => busy(async () => {
    let text;
    try {
      text = asText(await fragmentText(control.dataset.log, { path: LOGS }));
    } catch (error) {
      return notify(t('The door station did not answer ({0}).', error.message), false);
    }
    $('#log-title').textContent = control.textContent;
    $('#log-title').hidden = false;
    $('#log').textContent = text;
    $('#log').hidden = !text.trim();
    $('#log-empty').hidden = !!text.trim();
  }, control);
}
