// The keys page: its tables arrive as one list for each column, and the choices of each type list.
import { cellsOf, escapeText } from '../device.js';
import { onSave, onValues, values } from '../page.js';
import { $, $$, setOptions, t } from '../ui.js';

const form = $('#keys');
const TABLES = { LineKey: 'LineKeyNum', SoftKey: 'SoftKeyNum' };
const COLUMNS = ['Type', 'Value', 'Line', 'Code', 'Label'];
const DEFAULT_SOFT_KEYS = 4;  // where the soft keys' default types begin

const typesOf = (list) => {
  const names = cellsOf(values[`${list}TypeList`], Number(values[`${list}TypeNum`]));
  return cellsOf(values[`${list}TypeIds`], names.length).map((id, i) => [id, names[i]]);
};

onValues((values) => {
  for (const [table, count] of Object.entries(TABLES)) {
    for (const column of COLUMNS) {
      cellsOf(values[table + column], Number(values[count])).forEach((cell, row) => (values[`${table}${column}${row}`] = cell));
    }
  }
  const lines = Array.from({ length: Number(values.LineNum) || 0 }, (_, i) => [i, t('Account {0}', i + 1)]);
  for (const select of $$('select.lines', form)) setOptions(select, lines);
  for (const [kind, list] of [['line-key', 'LineKey'], ['soft-key', 'SoftKey'], ['function-key', 'FuncKey']]) {
    for (const select of $$(`select.${kind}-types`, form)) setOptions(select, typesOf(list));
  }
});

$('#default-types').onclick = () => {
  const defaults = cellsOf(values.KeyDefaultType);
  const set = (name, value) => {
    const field = form.elements[name];
    if (!field || value === undefined || field.value === value) return;
    if (![...field.options].some((option) => option.value === value)) field.add(new Option(t('Other ({0})', value), value));
    field.value = value;
    field.dispatchEvent(new Event('input', { bubbles: true }));
  };
  for (let row = 0; row < Number(values.LineKeyNum); ++row) set(`LineKeyType${row}`, defaults[row]);
  for (let row = 0; row < Number(values.SoftKeyNum); ++row) set(`SoftKeyType${row}`, defaults[DEFAULT_SOFT_KEYS + row]);
};

// A key's value is escaped once more, since the door station decodes it twice.
onSave(form, {
  prepare: (pairs) => pairs.map(([name, value]) => [name, /^c(Line|Soft)KeyValue\d+$/.test(name) ? escapeText(value) : value]),
});
