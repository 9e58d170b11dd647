// The phone book's editors, of a contact and of a group.
import { cellsOf, record } from '../device.js';
import { setUpEditor } from '../editor.js';
import { values } from '../page.js';
import { $, setOptions, t } from '../ui.js';
import { addTitle, contactFields, inBlacklist, lines, shownGroups, toContacts, toGroups, view } from './phoneBookData.js';

const rings = () => cellsOf(values.RingerList, Number(values.RingerNum));
// What an editor posts: an edit names the entry first, and an addition makes a new one.
const entry = (row, fields) => record([...(row ? [row.id] : []), ...fields].map(String));

const ringChoices = () => rings().map((name, index) => [index, index === 0 ? t('Automatic') : name]);
const ringIndex = (name) => Math.max(0, rings().indexOf(name));

const editContact = setUpEditor($('#contact-editor'));
const contactForm = $('#contact-editor form');

export function openContact(row) {
  // Choices by index, as the device reads them: "Default", then the groups of the group page shown.
  const choices = ['Default', ...shownGroups().map((group) => group.name)];
  // A contact of a file that named no group is in Default, where the device puts every other.
  const chosen = row ? choices.indexOf(row.group || (inBlacklist() ? '' : 'Default')) : Math.max(0, choices.indexOf(view()));
  setOptions(contactForm.elements.group, [...choices.map((name, index) => [index, name]),
    ...(chosen < 0 ? [['', t('Keep “{0}”', row.group)]] : [])]);
  setOptions(contactForm.elements.line, lines());
  setOptions(contactForm.elements.ring, ringChoices());
  for (const name of ['group', 'priority']) contactForm.elements[name].closest('label').hidden = inBlacklist();
  const shown = row ? { ...row, group: chosen < 0 ? '' : chosen, ring: ringIndex(row.ring) } : { group: chosen, priority: 0, line: 0, ring: 0 };
  editContact(row ? t('Edit {0}', row.name) : addTitle(), shown, (edited) =>
    toContacts([row ? 'cContactEdit' : 'cContactAdd', entry(row, contactFields(edited))]));
}

const editGroup = setUpEditor($('#group-editor'));
const groupForm = $('#group-editor form');

export function openGroup(row) {
  setOptions(groupForm.elements.ring, ringChoices());
  const shown = row ? { ...row, ring: ringIndex(row.ring) } : { ring: 0 };
  editGroup(row ? t('Edit {0}', row.name) : t('Add a group'), shown, (edited) =>
    toGroups([row ? 'cGroupEdit' : 'cGroupAdd', entry(row, [edited.name, edited.ring, edited.description])]));
}
