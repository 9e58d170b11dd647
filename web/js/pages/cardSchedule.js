// The schedules page: its list, filtered by where the schedules come from.
import { record } from '../device.js';
import { rowsOf, setUpList } from '../list.js';
import { onValues, submit } from '../page.js';
import { $, t } from '../ui.js';

const DAYS = { 1: 'Mon', 2: 'Tue', 3: 'Wed', 4: 'Thu', 5: 'Fri', 6: 'Sat', 0: 'Sun' };
const days = (digits) => (digits ? [...digits].map((day) => t(DAYS[day] ?? day)).join(' ') : t('Every day'));

setUpList($('#schedules'), {
  rows: (page) => rowsOf(page, {
    id: 'ScheduleID', number: 'ScheduleDisplayIDList', name: 'ScheduleNameList', source: 'ScheduleSource',
    date: 'ScheduleDateList', days: 'ScheduleWeekDayList', time: 'ScheduleTimeList',
  }),
  cells: (schedule) => [schedule.number, schedule.name, schedule.date.replace('/', ' – ') || t('Always'), days(schedule.days),
    schedule.time.replace('-', '–') || t('All day')],
  label: (schedule) => schedule.name || schedule.number,
  position: (page) => ({ page: page.CurPage, size: 10, total: page.ScheduleTotalNum }),
  turn: (page) => submit([['cCurPage', String(page)]], { success: '' }),
  remove: (ids) => submit([['cScheduleDeleteID', record(ids)]], { success: 'Deleted.' }),
  removeAll: () => submit([['cScheduleDeleteAll', '1']], { success: 'All schedules were deleted.' }),
});

const source = $('#source');
onValues((page) => (source.value = ['-2', '-1', '0', '1'].includes(page.ScheduleSourceSearch) ? page.ScheduleSourceSearch : '-2'));
source.onchange = () => submit([['cScheduleSourceSearch', source.value], ['cCurPage', '0']], { success: '' });
