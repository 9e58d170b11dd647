// Provisioning at once, followed until it ends; the packet capture; and the reboot after a restore.
import { followRestore } from '../backups.js';
import { fragment, onValues, submit } from '../page.js';
import { poll } from '../poll.js';
import { $, busy, notify, t } from '../ui.js';

const CAPTURE = 'id=8';
const STARTED = 101;
const STATES = {
  '-2': 'Asked the provisioning process…',
  3: 'Provisioning…',
  0: 'The configuration was applied.',
  2: 'The configuration was fetched; nothing in it was new.',
  5: 'Idle',
};

const state = $('#provisioning');
const say = (text) => (state.textContent = t(text));

$('#provision').onclick = async ({ target }) => {
  const outcome = await submit([['cAUTOPNow', 'true']], { success: '', control: target });
  if (outcome.result === 0) return notify(t('The door station is in a call. Try again when it has ended.'), false);
  if (outcome.result !== STARTED) return;
  say(STATES['-2']);
  await busy(() => poll('divUpgradeStatus', (reply) => {
    const status = reply.AutoPStatus_Div;
    if (status === '1') {
      const reason = reply.AutoPFaildReason_Div === '2;' ? t('The provisioning process did not answer.') : reply.AutoPFaildReason_Div;
      say(t('Provisioning failed: {0}', reason || t('no reason was given.')));
      notify(state.textContent, false);
      return false;
    }
    if (status === '-2' || status === '3') return say(STATES[status]);
    say(STATES[status] ?? STATES[5]);
    if (status !== '5') notify(state.textContent);
    return false;
  }, { interval: 500 }), target);
};

onValues((values) => say(values.AutoPStatus === '-1' ? 'Refused: the door station was in a call.' : STATES[5]));

async function capture(name, key, control) {
  const reply = await busy(() => fragment(name, { path: CAPTURE }), control);
  if (!reply) return;
  if (reply[key] !== '0') return notify(t('The capture could not be {0}.', t(name === 'divStartPCAP' ? 'started' : 'stopped')), false);
  const status = await fragment('divPCAPStatus', { path: CAPTURE, quiet: true });
  const lamp = $('[data-value=PCAPStatusNow]');
  lamp.dataset.state = status?.PCAPStatus_Div ?? lamp.dataset.state;
  lamp.textContent = t(lamp.dataset.state === '1' ? 'Capturing' : 'Not capturing');
  notify(t(name === 'divStartPCAP' ? 'Capturing.' : 'The capture has stopped.'));
}

$('#capture-start').onclick = ({ target }) => capture('divStartPCAP', 'StartPCAP_Div', target);
$('#capture-stop').onclick = ({ target }) => capture('divStopPCAP', 'StopPCAP_Div', target);

// A backup replaces the whole configuration, which the door station takes up as it reboots; a name that ends in
// ".tgz" in other letters is taken for a file of settings.
followRestore($('form[data-upload]'), ({ ok, result, file }) => ok && result === 1 && file.name.endsWith('.tgz'));
