// The advanced account page: codecs in order, the choices that the device lists, and local ports that are free.
import { cellsOf } from '../device.js';
import { isChanged } from '../fields.js';
import { onSave, onValues, values as pageValues } from '../page.js';
import { $, $$, setOptions, t } from '../ui.js';

const form = $('#advanced');
const enabled = $('#enabled-codecs');
const disabled = $('#disabled-codecs');
const order = form.elements.CodecOrder;

const RESOLUTIONS = [['0', 'QCIF'], ['1', 'CIF'], ['2', 'VGA'], ['3', '4CIF'], ['4', '720p']];
for (const select of $$('select.resolutions', form)) setOptions(select, RESOLUTIONS);

const namesOf = (list) => [...list.options].map((option) => option.value);
const orderOf = () => `${namesOf(enabled).join('&')}|${namesOf(disabled).join('&')}`;

function showCodecs(list, names, chosen) {
  setOptions(list, names.map((name) => [name, name]));
  list.value = chosen ?? '';
}

onValues((values) => {
  const choicesOf = (name) => {
    const texts = cellsOf(values[`${name}_OptionTextList`], Number(values[`${name}_OptionNum`]));
    return cellsOf(values[`${name}_OptionValueList`], texts.length).map((value, i) => [value, texts[i]]);
  };
  for (const name of ['DTMFType', 'SessionRefresher', 'ConferenceType']) setOptions(form.elements[name], choicesOf(name));
  const tones = cellsOf(values.TotalRingToneList, Number(values.TotalRingToneNum));
  setOptions(form.elements.RingTones, tones.map((tone) => [tone, tone]));
  for (const name of ['LocalSIPPort', 'MinLocalSIPPort', 'MaxLocalSIPPort']) {
    Object.assign(form.elements[name], { min: values.LowLimitOfLocalSIPPort, max: values.UpLimitOfLocalSIPPort });
  }

  const stored = cellsOf(values.EnableCodecs, Number(values.EnableCodecsNum));
  const unused = cellsOf(values.DisableCodecs, Number(values.DisableCodecsNum));
  values.CodecOrder = `${stored.join('&')}|${unused.join('&')}`;
  if (!isChanged(order)) {
    showCodecs(enabled, stored);
    showCodecs(disabled, unused);
  }
});

function changeOrder(list, names, chosen) {
  showCodecs(list, names, chosen);
  list.focus();
  order.value = orderOf();
  form.dispatchEvent(new Event('input', { bubbles: true }));
}

function move(step) {
  const list = document.activeElement === disabled || (disabled.value && !enabled.value) ? disabled : enabled;
  const names = namesOf(list);
  const from = names.indexOf(list.value);
  const to = from + step;
  if (from < 0 || to < 0 || to >= names.length) return;
  [names[from], names[to]] = [names[to], names[from]];
  changeOrder(list, names, list.value);
}

function transfer(from, to) {
  const name = from.value;
  if (!name) return;
  changeOrder(from, namesOf(from).filter((each) => each !== name));
  changeOrder(to, [...namesOf(to), name], name);
}

$('#codec-up').onclick = () => move(-1);
$('#codec-down').onclick = () => move(1);
$('#codec-disable').onclick = () => transfer(enabled, disabled);
$('#codec-enable').onclick = () => transfer(disabled, enabled);
enabled.onfocus = () => (disabled.value = '');
disabled.onfocus = () => (enabled.value = '');
for (const list of [enabled, disabled]) {
  list.addEventListener('keydown', (event) => {
    if (!event.altKey) return;
    const actions = {
      ArrowUp: () => move(-1),
      ArrowDown: () => move(1),
      ArrowRight: () => list === enabled && transfer(enabled, disabled),
      ArrowLeft: () => list === disabled && transfer(disabled, enabled),
    };
    if (!actions[event.key]) return;
    event.preventDefault();
    actions[event.key]();
  });
}

/** The ranges "low~high&" that other services hold, without the empty "0~0". */
const usedRanges = (text = '') => cellsOf(text).filter(Boolean).map((range) => range.split('~').map(Number))
  .filter(([low, high]) => high > 0 && low <= high);

onSave(form, {
  check() {
    const errors = {};
    const ranges = usedRanges(pageValues.PortTypeSIP);
    const clash = (low, high = low) => ranges.find(([from, to]) => low <= to && from <= high);
    const [local, lowest, highest] = ['LocalSIPPort', 'MinLocalSIPPort', 'MaxLocalSIPPort'].map((name) => Number(form.elements[name].value));
    const taken = clash(local);
    if (taken) errors.LocalSIPPort = t('Port {0} is used by another service ({1} to {2}).', local, ...taken);
    if (lowest && highest) {
      const overlap = clash(lowest, highest);
      if (lowest > highest) errors.MaxLocalSIPPort = t('This must not be below the lowest port.');
      else if (overlap) errors.MaxLocalSIPPort = t('Ports {0} to {1} are used by another service.', ...overlap);
    }
    return errors;
  },
  prepare(pairs) {
    const posted = pairs.filter(([name]) => name !== 'cCodecOrder');
    if (posted.length === pairs.length) return posted;
    return [
      ...namesOf(enabled).map((name) => ['cEnableCodecs', name]),
      ...namesOf(disabled).map((name) => ['cDisableCodecs', name]),
      ...posted,
    ];
  },
});
