import { fragment } from '../page.js';
import { $, busy, notify, t } from '../ui.js';

$('#read-light').onclick = async ({ target }) => {
  const reply = await busy(() => fragment('divLDR'), target);
  if (reply) $('#light-sensor').textContent = reply.LDR_Div ?? '—';
};

for (const [id, name, key, done] of [
  ['stop-alarm', 'divStopAlarm', 'StopAlarm_Div', 'The alarm was stopped.'],
  ['sync-discovery', 'divSyncDiscovery', 'SyncDiscovery_Div', 'The door station announced itself.'],
]) {
  $(`#${id}`).onclick = async ({ target }) => {
    const reply = await busy(() => fragment(name), target);
    if (reply?.[key] === '1') notify(t(done));
  };
}
