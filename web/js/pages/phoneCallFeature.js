// The call feature page: whose forwarding is shown, and the answers with which calls are refused.
import { cellsOf } from '../device.js';
import { fieldsOf } from '../fields.js';
import { hasUnsavedChanges, onValues, submit, values } from '../page.js';
import { $, $$, ask, setOptions, t } from '../ui.js';

const ALL_ACCOUNTS = '65535';
const chooser = $('#feature-account');

onValues((values) => {
  const accounts = Array.from({ length: Number(values.AccountNum) || 0 }, (_, i) => [i, t('Account {0}', i + 1)]);
  setOptions(chooser, [[ALL_ACCOUNTS, t('The whole door station')], ...accounts]);
  chooser.value = values.CurAccount;
  const texts = cellsOf(values.ReturnCode_OptionTextList, Number(values.ReturnCode_OptionNum));
  const codes = cellsOf(values.ReturnCode_OptionValueList, texts.length).map((code, i) => [code, texts[i]]);
  for (const select of $$('select.return-codes')) setOptions(select, codes);
});

chooser.addEventListener('change', async () => {
  const wanted = chooser.value;
  chooser.value = values.CurAccount;
  if (hasUnsavedChanges() && !(await ask(t('Switch without saving your changes?'), 'Switch'))) return;
  await submit([['cCurAccount', wanted]], { success: '', saved: () => $$('form[data-settings]').flatMap(fieldsOf) });
});
