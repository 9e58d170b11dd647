// The users page's editor: a user's codes, the reading of a card, and the schedules and relays that let the user in.
import { record } from '../device.js';
import { setUpEditor } from '../list.js';
import { fragment, submit } from '../page.js';
import { $, $$, busy, el, notify, t } from '../ui.js';
import { RELAYS, entriesOf, isWhole, listed, schedules } from './userSetting.js';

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

/** A row of boxes, one a relay, for each schedule of the page and each that the text names besides. */
function showSchedules(text) {
  const chosen = entriesOf(text);
  const rows = [...new Set([...schedules.keys(), ...chosen.keys()])].map((number) => {
    const name = schedules.has(number) ? `${schedules.get(number)} (${number})` : t('Schedule {0}, not on this device', number);
    return el('tr', {}, el('td', {}, name), ...RELAYS.map((relay, i) => {
      const box = el('input', { type: 'checkbox', value: i + 1, checked: chosen.get(number)?.includes(i + 1) ?? false,
        ariaLabel: t('Relay {0} during {1}', relay, name) });
      box.dataset.schedule = number;
      return el('td', {}, box);
    }));
  });
  // A change keeps the schedules of the text in their order, and adds the others after them.
  const order = [...new Set([...chosen.keys(), ...schedules.keys()])];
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
}

const edit = setUpEditor($('#editor'));
const cardField = $('#editor [name=RFCard]');
cardField.addEventListener('change', () => (cardField.value = cardsOf(cardField.value)));
const learning = $('#learning');

export function open(user) {
  const shown = { ...user, PIN: listed(user.PIN ?? ''), RFCard: listed(user.RFCard ?? '') };
  const title = user.id ? t('Edit {0}', user.UserName || user.UserId) : t('Add a user');
  showSchedules(user.ScheduleRelay ?? '');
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
