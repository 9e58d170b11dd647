// What both pages of a SIP account do: choose the account, which this browser then edits on both, and watch whether it
// is registered.
import { fieldsOf } from '../fields.js';
import { hasUnsavedChanges, onValues, show, submit, values } from '../page.js';
import { poll } from '../poll.js';
import { $, $$, ask, setOptions, t } from '../ui.js';

const chooser = $('#account');

onValues((values) => {
  const count = Number(values.AccountNum) || 0;
  setOptions(chooser, Array.from({ length: count }, (_, i) => [i, t('Account {0}', i + 1)]));
  chooser.value = values.CurAccount;
});

chooser.addEventListener('change', async () => {
  const wanted = chooser.value;
  chooser.value = values.CurAccount;
  if (hasUnsavedChanges() && !(await ask(t('Switch accounts without saving your changes?'), 'Switch'))) return;
  // Every field then shows the other account.
  const all = () => $$('form[data-settings]').flatMap(fieldsOf);
  await submit([['cCurAccount', wanted]], { success: '', saved: all });
});

const registration = $('output.registration');
if (registration) {
  poll('divAccountStatus', (reply) => {
    values.AccountStatus = reply.Status_Div;
    show(registration, reply.Status_Div);
  }, { interval: 2000 });
}
