// The users page: its list and its search. The editor comes with its first use (userEditor.js), which most views of
// the list never make.
import { cellsOf, record } from '../device.js';
import { rowsOf, setUpList } from '../list.js';
import { fragment, onValues, submit, values } from '../page.js';
import { $, button, t } from '../ui.js';

const columns = {
  id: 'ID', UserId: 'UserId', UserName: 'UserName', PIN: 'PIN', RFCard: 'RFCard', FloorNum: 'FloorNum',
  WebRelay: 'WebRelay', ScheduleRelay: 'ScheduleRelay', CardIdentity: 'CardIdentity',
};

// "1234;5678" is shown as "1234, 5678".
export const listed = (codes) => codes.split(';').filter(Boolean).join(', ');

// ---- Schedules and relays: "1001-12;1002-3;" lets the user in during schedule 1001 by relays A and B, and during
// schedule 1002 by relay C. The device keeps the text as it is posted; an empty one is at any time, by relay A.

export const RELAYS = ['A', 'B', 'C'];
const ENTRY = /(\d+)-([1-3]+);/g;

/** The relay digits, such as "12", by schedule number, in the order of the text. */
export const entriesOf = (text) => new Map([...text.matchAll(ENTRY)].map(([, number, digits]) => [number, [...new Set(digits)].sort().join('')]));
export const isWhole = (text) => !text.replace(ENTRY, '');

/** The page's schedules: their names by number, in the page's order. */
export let schedules = new Map();
onValues((page) => {
  const names = cellsOf(page.ScheduleNameList);
  schedules = new Map(cellsOf(page.ScheduleDisplayIDList).map((number, i) => [number, names[i] || number]));
});

/** "Office: A, B; Lobby: C", for the list. A text of another form is shown as it is. */
const describeSchedules = (text) => (isWhole(text) ? [...entriesOf(text)].map(([number, digits]) =>
  `${schedules.get(number) ?? t('Schedule {0}', number)}: ${[...digits].map((digit) => RELAYS[digit - 1]).join(', ')}`).join('; ') : text);

const open = async (user) => (await import('./userEditor.js')).open(user);

setUpList($('#users'), {
  rows: (page) => rowsOf(page, columns),
  cells: (user) => [user.UserId, user.UserName, listed(user.PIN), listed(user.RFCard), user.FloorNum, describeSchedules(user.ScheduleRelay)],
  label: (user) => user.UserName || user.UserId,
  actions: (user) => [button('Edit', () => open(user))],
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

fragment('divAdminCardActive', { quiet: true }).then((reply) => {
  $('[data-admin-card]').hidden = reply?.AdminCardActive_Div !== '1';
});
