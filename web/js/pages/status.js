import { cellsOf } from '../device.js';
import { onValues } from '../page.js';

onValues((values) => {
  for (const key of ['AccountName', 'AccountServer', 'AccountStatus']) {
    cellsOf(values[key], Number(values.AccountNum)).forEach((cell, account) => (values[key + account] = cell));
  }
});
