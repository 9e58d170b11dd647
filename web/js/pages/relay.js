import { cellsOf } from '../device.js';
import { onValues, show } from '../page.js';
import { poll } from '../poll.js';
import { $, el, t } from '../ui.js';

// At whatever address this page was reached; the password is never shown. A narrow screen breaks it between its parts.
const openByWeb = [`${location.origin}${location.pathname}`, '?action=OpenDoor', '&UserName=USER', '&Password=PASSWORD'];
$('#open-by-web').replaceChildren(...openByWeb.flatMap((part, i) => (i ? [el('wbr'), part] : [part])));

const lamps = (ids, prefix, state) => ids.forEach((id, i) => show($(`#${id}`), String(state.slice(prefix.length).includes('AB'[i]) ? 1 : 0)));

onValues((values) => {
  const ids = cellsOf(values.ScheduleIDList);
  const names = cellsOf(values.ScheduleNameList);
  $('#schedules').textContent = ids.length
    ? t('Schedules: {0}', ids.map((id, i) => `${id} ${names[i]}`).join(', '))
    : t('There are no schedules yet.');
});

poll('divRelayStatus', (reply) => lamps(['relay-a', 'relay-b'], 'relay', reply.RelayStatus_Div ?? ''));
poll('divDoorStatus', (reply) => lamps(['door-a', 'door-b'], 'door', reply.DoorStatus_Div ?? ''));
