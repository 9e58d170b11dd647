// The users page: its list and its search. The editor comes with its first use (userEditor.js), which most views of
// the list never make.
import { record } from '../device.js';
import { rowsOf, setUpList } from '../list.js';
import { fragment, onValues, submit, values } from '../page.js';
import { $, button, t } from '../ui.js';
import { LISTED, RELAYS, entriesOf, isWhole, listed, schedules } from './userSchedules.js';

const columns = {
  id: 'ID', UserId: 'UserId', UserName: 'UserName', PIN: 'PIN', RFCard: 'RFCard', FloorNum: 'FloorNum',
  WebRelay: 'WebRelay', ScheduleRelay: 'ScheduleRelay', CardIdentity: 'CardIdentity',
};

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
  // A full list may not be all: then it has no count.
  position: () => ({ page: 0, size: Infinity, total: schedules.size < LISTED ? schedules.size : 0 }),
});
onValues(() => ($('#schedules-cut').hidden = schedules.size < LISTED));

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
