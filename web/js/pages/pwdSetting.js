// The PIN keys page: its list.
import { record } from '../device.js';
import { rowsOf, setUpList } from '../list.js';
import { submit } from '../page.js';
import { $ } from '../ui.js';
import { daysOf, hoursOf, nameOf } from './doorKeys.js';

const columns = {
  code: 'PKCodeList', name: 'PKNameList', id: 'PKKeyList', door: 'PKDoorList', startHour: 'PKStartHour',
  startMinute: 'PKStartMin', endHour: 'PKEndHour', endMinute: 'PKEndMin', days: 'PKWeekDay', floor: 'PKFloorList',
};

setUpList($('#pins'), {
  rows: (page) => rowsOf(page, columns).map((pin) => ({ ...pin, name: nameOf(pin.name) })),
  cells: (pin) => [pin.code, pin.name, pin.door, daysOf(pin.days), hoursOf(pin.startHour, pin.startMinute, pin.endHour, pin.endMinute), pin.floor],
  label: (pin) => pin.name || pin.code,
  position: (page) => ({ page: page.CurPage, size: 10, total: page.NumOfPwd }),
  turn: (page) => submit([['cCurPage', String(page)]], { success: '' }),
  remove: (ids) => submit([['cDoorKeyDelete', record(ids)]], { success: 'Deleted.' }),
  removeAll: () => submit([['cDeleteAll', '1']], { success: 'All PINs were deleted.' }),
});
