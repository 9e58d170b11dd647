// The users page's editor: a user's codes, the reading of a card, and the schedules and relays that let the user in.
import { cellsOf, record } from '../device.js';
import { setUpEditor } from '../editor.js';
import { fragment, submit } from '../page.js';
import { $, $$, busy, el, notify, setOptions, t } from '../ui.js';
import { LISTED, RELAYS, entriesOf, isWhole, listed, schedules } from './userSchedules.js';

// Codes are posted as "1234;5678;".
const codesOf = (text) => text.split(',').map((code) => code.trim()).filter(Boolean).map((code) => `${code};`).join('');

// The reader gives card numbers in capitals, and the device keeps them so.
const cardsOf = (text) => text.toUpperCase();

const fieldsOf = (user) => [
  user.UserId, user.UserName, user.CardIdentity === '-1' || user.CardIdentity === undefined ? '0' : user.CardIdentity,
  codesOf(user.PIN), codesOf(cardsOf(user.RFCard)), user.WebRelay, user.FloorNum, user.ScheduleRelay,
];

const LONGEST = 63;
const picker = $('#schedule-relays');
const scheduleRelay = $('#editor [name=ScheduleRelay]');
const more = $('#more-schedules select');

/** Every schedule that the device holds, its name by number, or null when it does not say. */
async function storedSchedules() {
  const reply = await fragment('divAllSchedules', { quiet: true });
  if (!reply) return null;
  const names = cellsOf(reply.AllScheduleNameList_Div);
  return new Map(cellsOf(reply.AllScheduleDisplayIDList_Div).map((number, i) => [number, names[i] || number]));
}

/**
 * A row of boxes, one a relay, for each schedule of the page, each that the text names, and each that `added` names.
 * `stored` holds every schedule of the device when the page's do not tell them all; the others can then be added.
 */
function showSchedules(text, stored, added = []) {
  const chosen = entriesOf(text);
  const known = stored ?? schedules;
  const numbers = [...new Set([...schedules.keys(), ...chosen.keys(), ...added])];
  const nameOf = (number) => known.has(number) ? `${known.get(number)} (${number})`
    : stored ? t('Schedule {0}, which the door station does not hold', number) : t('Schedule {0}', number);
  const rows = numbers.map((number) => {
    const name = nameOf(number);
    return el('tr', {}, el('td', {}, name), ...RELAYS.map((relay, i) => {
      const box = el('input', { type: 'checkbox', value: i + 1, checked: chosen.get(number)?.includes(i + 1) ?? false,
        ariaLabel: t('Relay {0} during {1}', relay, name) });
      box.dataset.schedule = number;
      return el('td', {}, box);
    }));
  });
  // A change keeps the schedules of the text in their order, and adds the others after them.
  const order = [...new Set([...chosen.keys(), ...numbers])];
  picker.onchange = ({ target }) => {
    const composed = order.map((number) => {
      const digits = $$(`[data-schedule="${number}"]:checked`, picker).map((box) => box.value).join('');
      return digits && `${number}-${digits};`;
    }).join('');
    if (composed.length <= LONGEST) return (scheduleRelay.value = composed);
    target.checked = false;
    notify(t('No more fit: the door station keeps {0} characters of a user’s schedules and relays.', LONGEST), false);
  };
  $('tbody', picker).replaceChildren(...rows);
  picker.hidden = !rows.length;
  $('#no-schedules').hidden = rows.length > 0;
  const odd = $('#odd-schedules');
  odd.hidden = isWhole(text);
  odd.textContent = t('Stored as “{0}”, which is kept until a box is changed.', text);

  const others = [...(stored ?? [])].filter(([number]) => !numbers.includes(number));
  setOptions(more, [['', t('Choose a schedule')], ...others.map(([number, name]) => [number, `${name} (${number})`])]);
  more.value = '';
  more.onchange = () => more.value && showSchedules(scheduleRelay.value, stored, [...added, more.value]);
  more.closest('label').hidden = !others.length;
}

const edit = setUpEditor($('#editor'));
const cardField = $('#editor [name=RFCard]');
cardField.addEventListener('change', () => (cardField.value = cardsOf(cardField.value)));
const learning = $('#learning');

export async function open(user) {
  const shown = { ...user, PIN: listed(user.PIN ?? ''), RFCard: listed(user.RFCard ?? '') };
  const title = user.id ? t('Edit {0}', user.UserName || user.UserId) : t('Add a user');
  const text = user.ScheduleRelay ?? '';
  // Only when the page's schedules may not be all, or do not name all of the user's, does the device need asking.
  const told = schedules.size < LISTED && [...entriesOf(text).keys()].every((number) => schedules.has(number));
  showSchedules(text, told ? null : await busy(storedSchedules));
  learning.hidden = true;
  edit(title, shown, (edited) => {
    const value = user.id ? record([user.id, ...fieldsOf(edited)]) : record(fieldsOf(edited));
    return submit([[user.id ? 'cUserEdit' : 'cUserAdd', value]]);
  });
}

// The device waits about two seconds for a card; meanwhile the page says so, and how long it still waits.
const LEARNING_TIME = 2000;
$('#learn').onclick = async ({ target }) => {
  const bar = $('progress', learning);
  const started = performance.now();
  const timer = setInterval(() => (bar.value = Math.min(1, (performance.now() - started) / LEARNING_TIME)), 50);
  bar.value = 0;
  learning.hidden = false;
  const reply = await busy(() => fragment('divObtainRF'), target).finally(() => clearInterval(timer));
  learning.hidden = true;
  if (!reply) return;
  if (!reply.ObtainRF_Div) return notify(t('No card was read. Hold the card to the reader, then try again.'), false);
  cardField.value = [cardField.value.trim(), reply.ObtainRF_Div].filter(Boolean).join(', ');
  notify(t('Card {0} was read.', reply.ObtainRF_Div));
};
