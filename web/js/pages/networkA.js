// Tells the device when the SNMP settings changed, keeps the RTP range clear of other services, and follows the web
// server's restart.
import { cellsOf } from '../device.js';
import { onSave, values } from '../page.js';
import { awaitRestart } from '../restart.js';
import { $, $$, t } from '../ui.js';

const form = $('#services');
const { MinRTPPort, MaxRTPPort } = form.elements;
const RESTARTS = ['cHttpPort', 'cHttpsEnable', 'cHttpEnable'];
let restarts = false;

/** The "low~high" ranges that another service has. */
const rangesOf = (list) => cellsOf(list).filter(Boolean).map((range) => range.split('~').map(Number));

onSave(form, {
  check() {
    const low = Number(MinRTPPort.value);
    const high = Number(MaxRTPPort.value);
    if (low > high) return { MaxRTPPort: t('The highest port must not lie below the lowest.') };
    const taken = rangesOf(values.PortTypeRTP).find(([from, to]) => from <= high && low <= to);
    return taken ? { MinRTPPort: t('Ports {0} to {1} are in use by another service.', taken[0], taken[1]) } : {};
  },
  prepare(pairs) {
    restarts = pairs.some(([name]) => RESTARTS.includes(name));
    const snmp = $$('[data-snmp]', form).map((field) => `c${field.name}`);
    return pairs.some(([name]) => snmp.includes(name)) ? [...pairs, ['SNMPChanged', '1']] : pairs;
  },
  async done({ ok }) {
    if (ok && restarts) await awaitRestart(t('The web server is restarting…'), t('The web server has restarted with the new settings.'));
  },
});
