// The access log page: its list, newest first.
import { record } from '../device.js';
import { rowsOf, setUpList } from '../list.js';
import { followRows } from '../liveList.js';
import { submit } from '../page.js';
import { $, t } from '../ui.js';
import { nameOf } from './doorKeys.js';

const KINDS = { 0: 'Card', 1: 'PIN', 2: 'Public code', 3: 'User card', 4: 'User PIN' };
const STATES = { 0: 'Refused', 1: 'Opened' };

setUpList($('#log'), {
  rows: (page) => rowsOf(page, {
    id: 'DoorLogList', date: 'DoorDate', time: 'DoorTime', name: 'KeyNameList', code: 'KeyCodeList', kind: 'KeyTypeList',
    status: 'StatusList',
  }).map((entry) => ({ ...entry, name: nameOf(entry.name) })),
  cells: (entry) => [`${entry.date} ${entry.time}`, entry.name, entry.code, t(KINDS[entry.kind] ?? entry.kind), t(STATES[entry.status] ?? entry.status)],
  label: (entry) => `${entry.date} ${entry.time}`,
  position: (page) => ({ page: page.CurPage, size: 15, total: page.NumOfRecord }),
  turn: (page) => submit([['cCurPage', String(page)]], { success: '' }),
  remove: (ids) => submit([['cDoorLogDelete', record(ids)]], { success: 'Deleted.' }),
  removeAll: () => submit([['cDeleteAll', '1']], { success: 'The access log was emptied.' }),
});

followRows($('#log'), 'divDoorLog', ['NumOfRecord', 'DoorLogList', 'CurPage']);
