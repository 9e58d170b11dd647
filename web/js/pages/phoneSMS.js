// The registered accounts, which arrive as a column.
import { cellsOf } from '../device.js';
import { onValues } from '../page.js';
import { $, el, t } from '../ui.js';

onValues((values) => {
  const count = Number(values.SMSAccountCnt) || 0;
  const names = cellsOf(values.SMSAccountName, count);
  const accounts = cellsOf(values.SMSAccount, count);
  $('#accounts').replaceChildren(...names.map((name, i) => el('li', {}, t('Account {0}: {1}', Number(accounts[i]) + 1, name))));
  $('#no-accounts').hidden = count > 0;
});
