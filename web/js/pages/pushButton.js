import { cellsOf } from '../device.js';
import { onValues, show } from '../page.js';
import { poll } from '../poll.js';
import { $, $$, setOptions, t } from '../ui.js';

onValues((values) => {
  for (const [field, rows] of [['SoftKeyType', 5], ['SoftKeyValue', 5], ['NewSpeedDialKeyType', 4], ['NewSpeedDialKeyValue', 4]]) {
    cellsOf(values[field], rows).forEach((cell, row) => (values[field + row] = cell));
  }
  // "0&Auto&2&door&": pairs of an account's number and its user name.
  const cells = cellsOf(values.RegisteredAccountList);
  const accounts = [];
  for (let i = 0; i + 1 < cells.length; i += 2) accounts.push([cells[i], cells[i] === '0' ? t('Automatic') : `${cells[i]}: ${cells[i + 1]}`]);
  $$('select.account').forEach((select) => setOptions(select, accounts));
});

poll('divWebCallStatus', (reply) => show($('#call-state'), reply.WebCallStatus_Div ?? ''), { interval: 3000 });
