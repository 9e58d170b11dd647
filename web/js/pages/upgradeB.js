// The firmware upgrade: prepare the device, send the image, and follow it through the reboot.
import { addressOf } from '../device.js';
import { chosenFile, sendFile } from '../files.js';
import { awaitRestart, fragment, leave, poll } from '../page.js';
import { $, ask, busy, notify, showProgress, t } from '../ui.js';

const REFUSED = {
  '-1': 'The firmware cannot be upgraded now: the door station is in a call, or could not stop its other work.',
  '-2': 'The firmware cannot be upgraded now: the door station is being provisioned.',
  '-3': 'The firmware is being upgraded already.',
  '-4': 'The door station could not be prepared for the upgrade.',
};
const ACCEPTED = '1';

/** The upgrade check once the upgrader has answered, or null when the device has stopped answering polls. */
async function upgraderAnswer() {
  let answer = null;
  await poll('divUpgradeStatus', (reply) => {
    if (['2', '3', '4'].includes(reply.Status_Div)) return true;
    answer = reply.Status_Div;
    return false;
  }, { interval: 500 });
  return answer;
}

async function upgrade(file) {
  const started = await fragment('divStartUpgrade');
  if (!started) return;
  if (started.StartUpgrade_Div !== '0') return notify(t(REFUSED[started.StartUpgrade_Div] ?? REFUSED['-4']), false);

  const progress = showProgress(t('Sending {0}…', file.name));
  let reply;
  try {
    reply = await sendFile(addressOf('id=6&id=1'), '&Operation=Upgrade&', file, progress.update);
  } catch (error) {
    reply = {};
  } finally {
    progress.close();
  }
  // A refused image leaves the device in its failed state, whose page says why and offers the reboot.
  const check = reply.UpgradeStatus ?? (await upgraderAnswer());
  if (check !== ACCEPTED) return leave();
  await awaitRestart(t('Installing the new firmware. The door station reboots when it is done…'));
}

$('#upgrade').addEventListener('submit', async (event) => {
  event.preventDefault();
  const file = chosenFile(event.target);
  if (!file) return;
  if (!(await ask(t('Upgrade the firmware with {0}? The door station stops its work and reboots.', file.name), 'Upgrade'))) return;
  await busy(() => upgrade(file), $('#upgrade .primary'));
});

async function restart(fragmentName, question, yes, text) {
  if (!(await ask(t(question), yes))) return;
  const reply = await fragment(fragmentName);
  if (!reply) return;
  if (reply.RebootStatus_Div !== '0') return notify(t('The door station refused (code {0}).', reply.RebootStatus_Div), false);
  await awaitRestart(t(text));
}

$('#reboot').onclick = () => restart('divReboot', 'Reboot the door station now?', 'Reboot', 'The door station is rebooting…');
$('#reset').onclick = () =>
  restart('divResetFactory', 'Reset the door station to its factory settings? Every setting, user and card is lost.', 'Reset',
    'The door station is returning to its factory settings…');
