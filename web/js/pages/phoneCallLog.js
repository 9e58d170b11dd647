// The call log: fifteen calls a page, of all kinds or of one.
import { record } from '../device.js';
import { rowsOf, setUpList } from '../list.js';
import { followRows } from '../liveList.js';
import { onValues, submit, values } from '../page.js';
import { $, t } from '../ui.js';

const KINDS = ['Other', 'Dialled', 'Received', 'Missed', 'Forwarded'];
const PAGE_SIZE = 15;
const kind = $('#call-kind');

// "201@201" and "192.0.2.10@192.0.2.10", a call to or from an address rather than an account, as "201" and "192.0.2.10".
const once = (identity) => identity.replace(/^(.*)@\1$/, '$1');

// The device shows one list to every browser, so a deletion first names the kind and the page that it was meant for.
const here = () => [['cCurGroup', values.CurGroup], ['cCurPage', values.CurPage]];

setUpList($('#call-list'), {
  rows: (shown) => rowsOf(shown, {
    id: 'CallLogId', type: 'CallLogType', date: 'CallLogDate', time: 'CallLogTime', name: 'CallLogName',
    number: 'CallLogNumber', local: 'CallLogLocalIdentity',
  }),
  cells: (row) => [row.date, row.time, t(KINDS[row.type] ?? row.type), row.name, once(row.number), once(row.local)],
  label: (row) => t('the call of {0} at {1}', row.date, row.time),
  position: () => ({ page: values.CurPage, size: PAGE_SIZE, total: values.CallLogCount }),
  turn: (page) => submit([['cCurGroup', values.CurGroup], ['cCurPage', page]], { success: '' }),
  remove: (ids) => submit([...here(), ['cLogDelete', record(ids.map(String))]], { success: 'Deleted.' }),
  removeAll: () => submit([...here(), ['cLogDelete', 'PageAllLogs']], { success: 'Deleted.' }),
});

kind.onchange = () => submit([['cCurGroup', kind.value], ['cCurPage', 0]], { success: '' });
onValues(() => (kind.value = values.CurGroup));
followRows($('#call-list'), 'divCallLog', ['CallLogCount', 'CallLogId', 'CurPage', 'CurGroup']);
