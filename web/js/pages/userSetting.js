// The users page: its list, its editor, its search and the reading of a card.
import { cellsOf, record } from '../device.js';
import { rowsOf, setUpEditor, setUpList } from '../list.js';
import { fragment, onValues, submit, values } from '../page.js';
import { $, busy, el, notify, t } from '../ui.js';

const columns = {
  id: 'ID', UserId: 'UserId', UserName: 'UserName', PIN: 'PIN', RFCard: 'RFCard', FloorNum: 'FloorNum',
  WebRelay: 'WebRelay', ScheduleRelay: 'ScheduleRelay', CardIdentity: 'CardIdentity',
};

// "1234;5678" is shown as "1234, 5678", and posted as "1234;5678;".
const listed = (codes) => codes.split(';').filter(Boolean).join(', ');
const codesOf = (text) => text.split(',').map((code) => code.trim()).filter(Boolean).map((code) => `${code};`).join('');

// The reader gives card numbers in capitals, and the device keeps them so.
const cardsOf = (text) => text.toUpperCase();

const fieldsOf = (user) => [
  user.UserId, user.UserName, user.CardIdentity === '-1' || user.CardIdentity === undefined ? '0' : user.CardIdentity,
  codesOf(user.PIN), codesOf(cardsOf(user.RFCard)), user.WebRelay, user.FloorNum, user.ScheduleRelay,
];

// ---- Schedules and relays: "1001-12;1002-3;" lets the user in during schedule 1001 by relays A and B, and during
// schedule 1002 by relay C. The device stores the text as it is posted; an empty one is at any time, by relay A.

const RELAYS = { 1: 'A', 2: 'B', 3: 'C' };
const LONGEST = 63;
const ENTRY = /(\d+)-([1-3]+);/g;

/** The relay digits, such as "12", by schedule number, in the order of the text. */
const entriesOf = (text) => new Map([...text.matchAll(ENTRY)].map(([, number, relays]) => [number, [...new Set(relays)].sort().join('')]));
const isWhole = (text) => text.replace(ENTRY, '') === '';

/** The page's schedules: their names by number, in the page's order. */
let schedules = new Map();
onValues((page) => {
  const names = cellsOf(page.ScheduleNameList);
  schedules = new Map(cellsOf(page.ScheduleDisplayIDList).map((number, i) => [number, names[i] ?? '']));
});

const scheduleName = (number) => (schedules.has(number) ? schedules.get(number) || number : t('Schedule {0}', number));
const relayNames = (digits) => [...digits].map((digit) => RELAYS[digit]).join(', ');

/** "Office: A, B; Lobby: C", for the list. A text that is not of that form is shown as it is. */
const describeSchedules = (text) =>
  isWhole(text) ? [...entriesOf(text)].map(([number, relays]) => `${scheduleName(number)}: ${relayNames(relays)}`).join('; ') : text;

const picker = $('#schedule-relays');
const scheduleRelay = $('#editor [name=ScheduleRelay]');

/** Offers each schedule of the page, and those that the user names besides, with a box for each relay. */
function showSchedules(text) {
  const chosen = entriesOf(text);
  const numbers = [...new Set([...schedules.keys(), ...chosen.keys()])];
  // A changed choice keeps the schedules of the text in their order, and adds the others after them.
  const order = [...new Set([...chosen.keys(), ...numbers])];
  const boxes = [];
  const compose = () => order.map((number) => {
    const relays = boxes.filter((box) => box.dataset.schedule === number && box.checked).map((box) => box.value).join('');
    return relays ? `${number}-${relays};` : '';
  }).join('');

  const rows = numbers.map((number) => {
    const name = schedules.has(number) ? `${schedules.get(number) || number} (${number})` : t('Schedule {0}, not on this device', number);
    const cells = Object.entries(RELAYS).map(([digit, relay]) => {
      const box = el('input', { type: 'checkbox', value: digit, checked: chosen.get(number)?.includes(digit) ?? false,
        ariaLabel: t('Relay {0} during {1}', relay, name) });
      box.dataset.schedule = number;
      box.onchange = () => {
        const composed = compose();
        if (composed.length > LONGEST) {
          box.checked = false;
          return notify(t('No more fit: the door station keeps {0} characters of a user’s schedules and relays.', LONGEST), false);
        }
        scheduleRelay.value = composed;
      };
      boxes.push(box);
      return el('td', {}, box);
    });
    return el('tr', {}, el('td', {}, name), ...cells);
  });
  $('tbody', picker).replaceChildren(...rows);
  picker.hidden = !rows.length;
  $('#no-schedules').hidden = rows.length > 0;
  const odd = $('#odd-schedules');
  odd.hidden = isWhole(text);
  odd.textContent = t('Stored as “{0}”, which is kept until a box is changed.', text);
}

// ---- The editor

const edit = setUpEditor($('#editor'));
const cardField = $('#editor [name=RFCard]');
cardField.addEventListener('change', () => (cardField.value = cardsOf(cardField.value)));
const learning = $('#learning');

function open(user) {
  const shown = { ...user, PIN: listed(user.PIN ?? ''), RFCard: listed(user.RFCard ?? '') };
  const title = user.id ? t('Edit {0}', user.UserName || user.UserId) : t('Add a user');
  showSchedules(user.ScheduleRelay ?? '');
  learning.hidden = true;
  edit(title, shown, (edited) => {
    const value = user.id ? record([user.id, ...fieldsOf(edited)]) : record(fieldsOf(edited));
    return submit([[user.id ? 'cUserEdit' : 'cUserAdd', value]]);
  });
}

setUpList($('#users'), {
  rows: (page) => rowsOf(page, columns),
  cells: (user) => [user.UserId, user.UserName, listed(user.PIN), listed(user.RFCard), user.FloorNum, describeSchedules(user.ScheduleRelay)],
  label: (user) => user.UserName || user.UserId,
  actions: (user) => [Object.assign(document.createElement('button'), { type: 'button', textContent: t('Edit'), onclick: () => open(user) })],
  position: (page) => ({ page: page.CurPage - 1, size: Number(page.MaxItemPerPage), total: page.TotalNum }),
  turn: (page) => submit([['cCurPage', String(page + 1)]], { success: '' }),
  remove: (ids) => submit([['cUserDel', record(ids)]], { success: 'Deleted.' }),
  removeAll: () => submit([['cUserDelAll', '1']], { success: 'All users were deleted.' }),
});

setUpList($('#schedules'), {
  rows: (page) => rowsOf(page, { id: 'ScheduleIDList', number: 'ScheduleDisplayIDList', name: 'ScheduleNameList' }),
  cells: (schedule) => [schedule.number, schedule.name],
});

$('#add').onclick = () => open({ UserId: values.RecommendUserId, WebRelay: '0', CardIdentity: '0' });

const search = $('#search');
onValues((page) => {
  search.word.value = page.UserSearchWord ?? '';
  search.type.value = page.UserSearchType ?? '-2';
});
search.onsubmit = (event) => {
  event.preventDefault();
  submit([['cUserSearchWord', search.word.value], ['cUserSearchType', search.type.value]], { success: '' });
};
$('#search-cancel').onclick = () => submit([['cUserSearchCancel', '1']], { success: '' });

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

fragment('divAdminCardActive', { quiet: true }).then((reply) => {
  $('[data-admin-card]').hidden = reply?.AdminCardActive_Div !== '1';
});
