// The firmware upgrade: prepare the device, send the image, and follow it through the reboot.
import { addressOf, request } from '../device.js';
import { chosenFile, sendFile } from '../files.js';
import { fragment, leave } from '../page.js';
import { awaitRestart } from '../restart.js';
import { $, ask, busy, notify, showProgress, sleep, t } from '../ui.js';

const REFUSED = {
  '-1': 'The firmware cannot be upgraded now: the door station is in a call, or could not stop its other work.',
  '-2': 'The firmware cannot be upgraded now: the door station is being provisioned.',
  '-3': 'The firmware is being upgraded already.',
  '-4': 'The door station could not be prepared for the upgrade.',
  '-5': 'The firmware cannot be upgraded now: the door station has no room for the image. Nothing was stopped.',
};
const ACCEPTED = '1';

const FAILED_STATE = '3'; // of the phone-in-use page

/** The upgrade check once the upgrader has answered, or null when the device no longer answers polls. */
async function upgraderAnswer() {
  for (;;) {
    await sleep(500);
    const reply = await fragment('divUpgradeStatus', { quiet: true, poll: true });
    if (!reply) return null;
    if (!['2', '3', '4'].includes(reply.Status_Div)) return reply.Status_Div;
  }
}

/** A device in its failed state answers with the page that says why; one that is rebooting does not answer at all. */
async function hasFailed() {
  const reply = await request(addressOf('id=9')).catch(() => ({}));
  return reply.PhoneUsing === FAILED_STATE;
}

async function upgrade(file) {
  const started = await fragment('divStartUpgrade');
  if (!started) return;
  if (started.StartUpgrade_Div !== '0') return notify(t(REFUSED[started.StartUpgrade_Div] ?? REFUSED['-4']), false);

  const progress = showProgress(t('Sending {0}…', file.name));
  let reply;
  try {
    reply = await sendFile(addressOf('id=6&id=1'), '&Operation=Upgrade&', file, progress.update);
  } catch {
    reply = {};
  } finally {
    progress.close();
  }
  // A refused image leaves the device in its failed state, whose page says why and offers the reboot.
  const check = reply.UpgradeStatus ?? (await upgraderAnswer());
  if (check !== ACCEPTED && (check !== null || (await hasFailed()))) return leave();
  await awaitRestart(t('Installing the new firmware. The door station reboots when it is done…'),
    t('The firmware of {0} was installed, and the door station has restarted.', file.name));
}

$('#upgrade').addEventListener('submit', async (event) => {
  event.preventDefault();
  const file = chosenFile(event.target);
  if (!file) return;
  if (!(await ask(t('Upgrade the firmware with {0}? The door station stops its work and reboots.', file.name), 'Upgrade'))) return;
  await busy(() => upgrade(file), $('#upgrade .primary'));
});

async function restart(fragmentName, question, yes, text, done) {
  if (!(await ask(t(question), yes))) return;
  const reply = await fragment(fragmentName);
  if (!reply) return;
  if (reply.RebootStatus_Div !== '0') return notify(t('The door station refused (code {0}).', reply.RebootStatus_Div), false);
  await awaitRestart(t(text), t(done));
}

$('#reboot').onclick = () => restart('divReboot', 'Reboot the door station now?', 'Reboot', 'The door station is rebooting…', 'The door station has rebooted.');
$('#reset').onclick = () =>
  restart('divResetFactory', 'Reset the door station to its factory settings? Every setting, user and card is lost.', 'Reset',
    'The door station is returning to its factory settings…', 'The door station was reset to its factory settings.');
