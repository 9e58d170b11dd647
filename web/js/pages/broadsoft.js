// The entries of a BroadSoft page: all shown as lists, each saved on its own.
import { cellsOf } from '../device.js';
import { setUpEditor } from '../editor.js';
import { setUpList } from '../list.js';
import { submit, values } from '../page.js';
import { $, button, t } from '../ui.js';

const FIELDS = ['DisplayName', 'Server', 'Port', 'User'];
const phoneBooks = 'BSFTPhoneBookItemNum' in values;
const count = () => Number(values[phoneBooks ? 'BSFTPhoneBookItemNum' : 'BSFTCALLLOGItemNum']);
const indexItem = phoneBooks ? 'cBSFTPhoneBookItem' : 'cBSFTCallLogItem';
const edit = setUpEditor($('#entry-editor'));

const entries = (shown) => {
  const columns = FIELDS.map((field) => cellsOf(shown[field], Number.MAX_SAFE_INTEGER));
  return Array.from({ length: count() }, (_, id) => Object.fromEntries([['id', id], ...FIELDS.map((field, i) => [field, columns[i][id] ?? ''])]));
};

setUpList($('#entries'), {
  rows: entries,
  cells: (entry) => [String(entry.id + 1), entry.DisplayName, entry.Server, entry.Port, entry.User],
  actions: (entry) => [button('Edit', () => edit(t('Entry {0}', entry.id + 1), { ...entry, Password: '' }, (edited) => {
    const pairs = [[indexItem, String(entry.id)], ...FIELDS.map((field) => [`c${field}`, edited[field]])];
    // An empty password leaves the stored one.
    if (edited.Password) pairs.push(['cPassword', edited.Password]);
    return submit(pairs);
  }))],
});
