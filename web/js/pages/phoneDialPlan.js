// The dial plan page: one rule list at a time, with its editor. Every command names the list that it was made in,
// since all browsers share the one that is shown.
import { slashed } from '../device.js';
import { rowsOf, setUpList } from '../list.js';
import { onValues, submit, values } from '../page.js';
import { $, $$, ask, button, setOptions, t } from '../ui.js';

const REPLACE = '0';
const DIAL_NOW = '1';
const PAGE_SIZE = 10;
const REPLACEMENTS = [1, 2, 3, 4, 5];

const groupChooser = $('#rule-group');
const shownGroup = () => (values.CurGroup === REPLACE || values.CurGroup === DIAL_NOW ? values.CurGroup : '2');
const command = (pairs, options) => submit([['cCurGroup', values.CurGroup], ...pairs], options);

const accountName = (line) => (Number(line) < Number(values.AccountNum) ? t('Account {0}', Number(line) + 1) : line);

onValues((values) => {
  const accounts = Array.from({ length: Number(values.AccountNum) || 0 }, (_, i) => [i, t('Account {0}', i + 1)]);
  for (const select of $$('select.accounts')) setOptions(select, accounts);
  groupChooser.value = shownGroup();
  for (const part of $$('[data-group]')) part.hidden = part.dataset.group !== groupChooser.value;
});

groupChooser.onchange = () => submit([['cCurGroup', groupChooser.value], ['cCurPage', '0']], { success: '' });

const replaceRows = (values) => (shownGroup() !== REPLACE ? [] : rowsOf(values, {
  line: 'RuleAccount', name: 'RuleName', prefix: 'RuleValue1',
  ...Object.fromEntries(REPLACEMENTS.map((n) => [`replace${n}`, `RuleValue${n + 1}`])), id: 'RuleId',
}));
const prefixRows = (group) => (values) => (shownGroup() !== group ? [] : rowsOf(values, { line: 'RuleAccount', prefix: 'RuleValue1', id: 'RuleId' }));

// The editors come with the first edit, which most views of the rules never make.
const editors = {};
const editorOf = (id) => (editors[id] ??= import('../editor.js').then(({ setUpEditor }) => setUpEditor($(id))));
const fieldsOf = (rule) => (shownGroup() === REPLACE
  ? [rule.line, rule.name, rule.prefix, ...REPLACEMENTS.map((n) => rule[`replace${n}`])]
  : [rule.line, rule.prefix]);

async function edit(rule) {
  const open = await editorOf(shownGroup() === REPLACE ? '#replace-editor' : '#prefix-editor');
  const title = rule.id ? t('Edit the rule') : t('Add a rule');
  open(title, rule, (edited) => command(rule.id ? [['cRuleEdit', `${rule.id}/${slashed(fieldsOf(edited))}`]] : [['cRuleAdd', slashed(fieldsOf(edited))]]));
}

const remove = (ids) => command([['cRuleDelete', slashed(ids)]], { success: 'Deleted.' });
const actions = (rule) => [button('Edit', () => edit(rule))];

setUpList($('#replace-rules'), {
  rows: replaceRows,
  cells: (rule) => [accountName(rule.line), rule.name, rule.prefix, rule.replace1,
    REPLACEMENTS.slice(1).map((n) => rule[`replace${n}`]).filter(Boolean).join(', ')],
  label: (rule) => rule.prefix,
  actions,
  position: (values) => ({ page: values.CurPage, size: PAGE_SIZE, total: values.NumOfRules }),
  turn: (page) => command([['cCurPage', page]], { success: '' }),
  remove,
  removeAll: () => command([['cRuleClear', '1']], { success: 'Deleted.' }),
});
for (const [id, group] of [['#dial-now-rules', DIAL_NOW], ['#block-out-rules', '2']]) {
  setUpList($(id), { rows: prefixRows(group), cells: (rule) => [accountName(rule.line), rule.prefix], label: (rule) => rule.prefix, actions, remove });
}

$('#add-rule').onclick = () => edit({ line: '0' });

$('#rename').addEventListener('submit', async (event) => {
  event.preventDefault();
  const form = event.target;
  const newName = form.elements.NewName.value;
  if (!form.reportValidity()) return;
  if (!(await ask(t('Rename “{0}” to “{1}”?', values.DialNowRules, newName), 'Rename'))) return;
  const outcome = await command([['cRenameModule', `${values.DialNowRules}/${newName}`]], { success: 'Renamed.' });
  if (outcome.ok) form.reset();
});
