// What the phone book's lists and its editors share.
import { cellsOf } from '../device.js';
import { rowsOf } from '../list.js';
import { submit, values } from '../page.js';
import { t } from '../ui.js';

export const view = () => values.CurGroup;
export const inBlacklist = () => view() === 'BlackList';

// The device shows one list to every browser, so each command first names the list and the page that it was meant for.
export const toContacts = (item, success) => submit([['cCurGroup', view()], ['cCurPage', values.CurPage], item], { success });
export const toGroups = (item, success) => submit([['cCurGroupsPage', values.CurGroupsPage], item], { success });

export const shownGroups = () => rowsOf(values, { id: 'GroupIdList', name: 'GroupNameList', ring: 'GroupRingList', description: 'GroupDescripList' });
export const lines = () => {
  const cells = cellsOf(values.RegisteredAccountList);
  const choices = [];
  for (let i = 0; i + 1 < cells.length; i += 2) choices.push([cells[i], cells[i] === '0' ? t('Automatic') : t('Account {0} ({1})', cells[i], cells[i + 1])]);
  return choices;
};

export const addTitle = () => (inBlacklist() ? t('Add to the blacklist') : t('Add a contact'));
// A contact's fields in the order that the device's commands take them.
export const contactFields = (contact) => [contact.name, contact.office, contact.mobile, contact.other, contact.priority, contact.line, contact.ring, contact.group, contact.floor];
