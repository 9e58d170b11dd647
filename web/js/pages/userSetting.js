// The users page: its list, its editor, its search and the reading of a card.
import { record } from '../device.js';
import { rowsOf, setUpEditor, setUpList } from '../list.js';
import { fragment, onValues, submit, values } from '../page.js';
import { $, busy, notify, t } from '../ui.js';

const columns = {
  id: 'ID', UserId: 'UserId', UserName: 'UserName', PIN: 'PIN', RFCard: 'RFCard', FloorNum: 'FloorNum',
  WebRelay: 'WebRelay', ScheduleRelay: 'ScheduleRelay', CardIdentity: 'CardIdentity',
};

// "1234;5678" is shown as "1234, 5678", and posted as "1234;5678;".
const listed = (codes) => codes.split(';').filter(Boolean).join(', ');
const codesOf = (text) => text.split(',').map((code) => code.trim()).filter(Boolean).map((code) => `${code};`).join('');

const fieldsOf = (user) => [
  user.UserId, user.UserName, user.CardIdentity === '-1' || user.CardIdentity === undefined ? '0' : user.CardIdentity,
  codesOf(user.PIN), codesOf(user.RFCard), user.WebRelay, user.FloorNum, user.ScheduleRelay,
];

const edit = setUpEditor($('#editor'));

function open(user) {
  const shown = { ...user, PIN: listed(user.PIN ?? ''), RFCard: listed(user.RFCard ?? '') };
  const title = user.id ? t('Edit {0}', user.UserName || user.UserId) : t('Add a user');
  edit(title, shown, (edited) => {
    const value = user.id ? record([user.id, ...fieldsOf(edited)]) : record(fieldsOf(edited));
    return submit([[user.id ? 'cUserEdit' : 'cUserAdd', value]]);
  });
}

setUpList($('#users'), {
  rows: (page) => rowsOf(page, columns),
  cells: (user) => [user.UserId, user.UserName, listed(user.PIN), listed(user.RFCard), user.FloorNum, user.ScheduleRelay],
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

// The reader waits about two seconds for a card.
$('#learn').onclick = async ({ target }) => {
  const reply = await busy(() => fragment('divObtainRF'), target);
  if (!reply) return;
  if (!reply.ObtainRF_Div) return notify(t('No card was read. Hold the card to the reader, then try again.'), false);
  const field = $('#editor [name=RFCard]');
  field.value = [field.value.trim(), reply.ObtainRF_Div].filter(Boolean).join(', ');
  notify(t('Card {0} was read.', reply.ObtainRF_Div));
};

fragment('divAdminCardActive', { quiet: true }).then((reply) => {
  $('[data-admin-card]').hidden = reply?.AdminCardActive_Div !== '1';
});
