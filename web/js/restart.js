// A reboot of the door station, or a restart of its web server, followed until the log-in page is back. A page loads
// it when it first needs it.
import { addressOf, request } from './device.js';
import { leave, mayLeave, noAnswer, withSession } from './page.js';
import { ask, notify, showProgress, sleep, t } from './ui.js';

/** Where the log-in page finds what the restart before it did. */
export const DONE = 'done';

/**
 * Waits for the device to come back from a reboot or a restart of its web server, which no session outlives. The log-in
 * page then says what was done.
 */
export async function awaitRestart(text = t('The door station is restarting…'), done = t('The door station has restarted.')) {
  mayLeave();
  const progress = showProgress(text);
  for (let tries = 0; ; ++tries) {
    await sleep(1000);
    const reply = await request(addressOf('id=9'), null, { signal: AbortSignal.timeout(4000) }).catch(() => ({}));
    if ('LoginStatus' in reply) {
      sessionStorage.setItem(DONE, done);
      return leave();
    }
    if (tries === 120) progress.update(undefined, t('The door station has not come back yet. Its address may have changed.'));
  }
}

export async function reboot() {
  try {
    if (!(await withSession(() => request(addressOf('id=9'), [['Operation', 'ForceReboot']])))) return undefined;
  } catch (error) {
    return notify(noAnswer(error), false);
  }
  return awaitRestart();
}

export async function offerReboot() {
  if (await ask(t('This takes effect after a reboot. Reboot now?'), 'Reboot', 'Later')) await reboot();
}
