// The card keys page: its list and its search.
import { record } from '../device.js';
import { rowsOf, setUpList } from '../list.js';
import { onValues, submit } from '../page.js';
import { $, t } from '../ui.js';
import { daysOf, hoursOf, nameOf } from './doorKeys.js';

const columns = {
  code: 'CardCodeList', name: 'CardNameList', id: 'CardKeyList', door: 'CardDoorList', startHour: 'CardStartHour',
  startMinute: 'CardStartMin', endHour: 'CardEndHour', endMinute: 'CardEndMin', days: 'CardWeekDay',
  schedules: 'CardScheduleIDList', floor: 'CardFloorList',
};

setUpList($('#cards'), {
  rows: (page) => rowsOf(page, columns).map((card) => ({ ...card, name: nameOf(card.name) })),
  cells: (card) => [card.code, card.name, card.door, daysOf(card.days),
    hoursOf(card.startHour, card.startMinute, card.endHour, card.endMinute), card.schedules.split('/').filter(Boolean).join(', '), card.floor],
  label: (card) => card.name || card.code,
  position: (page) => ({ page: page.CurPage, size: 10, total: page.NumOfCard }),
  turn: (page) => submit([['cCurPage', String(page)]], { success: '' }),
  remove: (ids) => submit([['cDoorKeyDelete', record(ids)]], { success: 'Deleted.' }),
  removeAll: () => submit([['cDeleteAll', '1']], { success: 'All cards were deleted.' }),
});

// "2026-01-01–2026-12-31", or nothing when neither end is set.
const span = (from, until) => (from || until ? `${from}–${until}` : '');

setUpList($('#schedules'), {
  rows: (page) => rowsOf(page, {
    id: 'ScheduleIDList', name: 'ScheduleNameList', from: 'ScheduleStarDateList', until: 'ScheduleEndDateList',
    start: 'ScheduleStarTimeList', end: 'ScheduleEndTimeList',
  }),
  cells: (schedule) => [schedule.id, schedule.name, span(schedule.from, schedule.until) || t('Always'), span(schedule.start, schedule.end) || t('All day')],
});

const search = $('#search');
onValues((page) => (search.word.value = page.CardSearchWord ?? ''));
search.onsubmit = (event) => {
  event.preventDefault();
  submit([['cCardSearchWord', search.word.value]], { success: '' });
};
$('#search-cancel').onclick = () => submit([['cCardSearchCancel', '1']], { success: '' });
