// The access log page: its list, newest first.
import { record } from '../device.js';
import { rowsOf, setUpList } from '../list.js';
import { followRows } from '../liveList.js';
import { submit } from '../page.js';
import { $, t } from '../ui.js';
import { nameOf } from './doorKeys.js';

const KINDS = { 0: 'Card', 1: 'PIN', 2: 'Public code', 3: 'User card', 4: 'User PIN' };

/** What came of it: the relays that opened, as bits from 1 for relay A, or why the door stayed shut where it is known. */
function outcome({ status, kind }) {
  const relays = [...'ABC'].filter((_, i) => status > 0 && status & (1 << i)).join(', ');
  if (relays) return t(relays.length > 1 ? 'Opened: relays {0}' : 'Opened: relay {0}', relays);
  if (status > 0) return t('Opened');
  if (status === '-4') return t('Admin mode switched on or off');
  const why = {
    '-1': ['0', '3'].includes(kind) ? 'unknown card' : 'unknown code',
    '-2': ['3', '4'].includes(kind) ? 'no schedule in force' : 'not within its days, hours and schedules',
    '-3': kind === '2' ? 'the public code is switched off' : 'private PINs are switched off',
  }[status];
  return why ? t('Refused: {0}', t(why)) : t('Refused');
}

setUpList($('#log'), {
  rows: (page) => rowsOf(page, {
    id: 'DoorLogList', date: 'DoorDate', time: 'DoorTime', name: 'KeyNameList', code: 'KeyCodeList', kind: 'KeyTypeList',
    status: 'StatusList',
  }).map((entry) => ({ ...entry, name: nameOf(entry.name) })),
  cells: (entry) => [`${entry.date} ${entry.time}`, entry.name, entry.code, t(KINDS[entry.kind] ?? entry.kind), outcome(entry)],
  label: (entry) => `${entry.date} ${entry.time}`,
  position: (page) => ({ page: page.CurPage, size: 15, total: page.NumOfRecord }),
  turn: (page) => submit([['cCurPage', String(page)]], { success: '' }),
  remove: (ids) => submit([['cDoorLogDelete', record(ids)]], { success: 'Deleted.' }),
  removeAll: () => submit([['cDeleteAll', '1']], { success: 'The access log was emptied.' }),
});

followRows($('#log'), 'divDoorLog', ['NumOfRecord', 'DoorLogList', 'CurPage']);
