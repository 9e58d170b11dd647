// The phone book: one list of contacts at a time, and the groups beside it.
import { record, unescapeText } from '../device.js';
import { rowsOf, setUpList } from '../list.js';
import { onValues, submit, values } from '../page.js';
import { $, button, el, setOptions, t } from '../ui.js';
import { addTitle, contactFields, inBlacklist, lines, shownGroups, toContacts, toGroups, view } from './phoneBookData.js';

const LISTS = [['AllContacts', 'All contacts'], ['BlackList', 'Blacklist'], ['Favorites', 'Favourites']];
const PRIORITIES = ['First', 'Second', 'Last'];
const PAGE_SIZE = 10;

const inFavorites = () => view() === 'Favorites';
// All contacts or a group: the lists whose entries have a group.
const inContacts = () => !inBlacklist() && !inFavorites();

const quietly = { success: '' };
const show = (group, page, ...more) => submit([['cCurGroup', group], ['cCurPage', page], ...more], quietly);
const idList = (ids) => record(ids.map(String));
const idsOf = (rows) => idList(rows.map((row) => row.id));

/** A ring tone in words, "Auto" being the automatic choice. */
const ringName = (name) => (name === 'Auto' || !name ? t('Automatic') : name);

// ---- Contacts

// The editors come with their first use, which most views of the lists never make.
const editors = () => import('./phoneBookEditors.js');
const openContact = async (row) => (await editors()).openContact(row);
const openGroup = async (row) => (await editors()).openGroup(row);

// A picture from the memory card, when the contact has one.
const photoOf = (row) => (row.photo ? el('img', { src: `/contactPhoto/${encodeURIComponent(row.photo)}`, alt: '', width: 40, height: 40 }) : '');

setUpList($('#contact-list'), {
  rows: () => rowsOf(values, {
    id: 'ContactId', name: 'ContactName', office: 'ContactOfficeNum', mobile: 'ContactMobileNum', other: 'ContactOtherNum',
    floor: 'ContactFloor', group: 'ContactGroup', priority: 'ContactPriority', line: 'ContactAccount', ring: 'ContactRing',
    photo: 'ContactPhoto',
  }),
  label: (row) => row.name,
  cells: (row) => [photoOf(row), row.name, row.office, row.mobile, row.other, row.floor, inContacts() ? row.group || 'Default' : '',
    inContacts() ? t(PRIORITIES[row.priority] ?? row.priority) : '',
    lines().find(([line]) => line === row.line)?.[1] ?? row.line, ringName(row.ring)],
  actions: (row) => inFavorites() ? [] : [
    button('Edit', () => openContact(row)),
    ...(inBlacklist() ? [] : [button('Make favourite', () => toContacts(['cMoveToFavorites', record(contactFields({ ...row, ring: '0', group: '0' }))], 'Added to the favourites.'))]),
  ],
  position: () => ({ page: values.CurPage, size: PAGE_SIZE, total: values.AllContactsNum }),
  turn: (page) => show(view(), page),
  remove: (chosen) => toContacts([inBlacklist() ? 'cBlackListDelete' : 'cContactDelete', idList(chosen)], 'Deleted.'),
  removeAll: () => toContacts(inBlacklist() ? ['cBlackListDelete', 'AllBlackList'] : ['cContactDelete', 'AllContacts'], 'Deleted.'),
  bulk: [
    ['Move to the blacklist', (rows) => toContacts(['cMoveToBlackList', idsOf(rows)], 'Moved to the blacklist.'), inContacts],
    ['Move back to the contacts', (rows) => toContacts(['cMoveFromBlackList', idsOf(rows)], 'Moved back to the contacts.'), inBlacklist],
  ],
});

$('#add-contact').onclick = () => openContact(null);

const shownList = $('#shown-list');
shownList.onchange = () => show(shownList.value, 0);

const search = $('#search');
search.onsubmit = (event) => {
  event.preventDefault();
  const word = search.elements.word.value.trim();
  // Only all contacts and the blacklist can be searched.
  show(inBlacklist() ? 'BlackList' : 'AllContacts', 0, word ? ['cContactSearchWord', word] : ['cContactSearchCancel', '1']);
};
$('#search-cancel').onclick = () => submit([['cCurGroup', view()], ['cContactSearchCancel', '1']], quietly);

onValues(() => {
  const choices = [...LISTS.map(([value, text]) => [value, t(text)]), ...shownGroups().map(({ name }) => [name, t('Group: {0}', name)])];
  if (!choices.some(([value]) => value === view())) choices.push([view(), t('Group: {0}', view())]);
  setOptions(shownList, choices);
  shownList.value = view();
  const word = values.ContactSearchWord ?? '';
  search.elements.word.value = word;
  const note = $('#search-note');
  note.hidden = !word;
  note.textContent = t('Showing the entries whose name or number holds “{0}”.', word);
  const add = $('#add-contact');
  add.hidden = inFavorites();
  add.textContent = addTitle();
});

// ---- Groups

// "a&b&;c&;" gives the names of each group on the page. A ";" in a name comes as "`L", decoded with the other codes.
const memberName = (cell) => cell.replace(/`[A-L]/g, (code) => (code === '`L' ? ';' : unescapeText(code)));
// One name a line, since a name may hold a comma.
const membersOf = (key) => (values[key] ?? '').split(';').map((part) => el('ul', {}, ...part.split('&').slice(0, -1).map((name) => el('li', {}, memberName(name)))));

setUpList($('#group-list'), {
  rows: () => {
    const [first, second, last] = ['GroupFirstlyCalled', 'GroupSecondaryCalled', 'GroupLastlyCalled'].map(membersOf);
    return shownGroups().map((group, i) => ({ ...group, first: first[i], second: second[i], last: last[i] }));
  },
  cells: (row) => [row.name, ringName(row.ring), row.description, row.first, row.second, row.last],
  actions: (row) => [
    button('Show contacts', () => show(row.name, 0)),
    button('Edit', () => openGroup(row)),
  ],
  position: () => ({ page: values.CurGroupsPage, size: PAGE_SIZE, total: values.GroupNum }),
  turn: (page) => submit([['cCurGroupsPage', page]], quietly),
  remove: (chosen) => toGroups(['cGroupDelete', idList(chosen)], 'Deleted.'),
  removeAll: () => toGroups(['cGroupDelete', 'AllGroups'], 'Deleted.'),
});

$('#add-group').onclick = () => openGroup(null);
