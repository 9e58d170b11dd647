// Time zones and languages as choices; a manual time and a change of daylight saving take effect after the save.
import { cellsOf } from '../device.js';
import { fragment, onSave, onValues, values } from '../page.js';
import { poll } from '../poll.js';
import { $, notify, setOptions, t } from '../ui.js';

const time = $('#time');
const { TimeZone, TimeZoneName, ManualTime } = time.elements;
const offsets = new Map();

const pairsOf = (list = '') => {
  const cells = cellsOf(list);
  return cells.filter((_, i) => i % 2 === 0 && i + 1 < cells.length).map((id, i) => [id, cells[2 * i + 1]]);
};
const twoDigits = (number) => String(number).padStart(2, '0');

onValues(() => {
  const names = (values.TimeZoneNameList ?? '').split('#').slice(0, -1);
  const zoneOffsets = cellsOf(values.TimeZoneList, names.length);
  offsets.clear();
  names.forEach((name, i) => offsets.set(name, zoneOffsets[i]));
  const label = (offset) => `UTC${offset === '0' ? '' : offset}`;
  setOptions(TimeZoneName, names.map((name, i) => [name, `${label(zoneOffsets[i])} ${name.replaceAll('_', ' ')}`]));
  setOptions($('[name=WebLanguage]'), pairsOf(values.WebLanguageList));
  setOptions($('[name=LCDLanguage]'), pairsOf(values.PhoneLanguageList));

  const [year, month, day, hour, minute, second] = (values.SetManualDateTime ?? '').split('/');
  values.ManualTime = year && `${year}-${twoDigits(month)}-${twoDigits(day)}T${twoDigits(hour)}:${twoDigits(minute)}:${twoDigits(second)}`;
});

TimeZoneName.addEventListener('change', () => {
  TimeZone.value = offsets.get(TimeZoneName.value) ?? TimeZone.value;
});

onSave(time, {
  prepare: (pairs) =>
    pairs.map(([name, value]) => {
      if (name !== 'cManualTime') return [name, value];
      const [date, clock] = value.split('T');
      const [year, month, day] = date.split('-').map(Number);
      const [hour, minute, second = 0] = clock.split(':').map(Number);
      return ['cSetManualDateTime', [year, month, day, hour, minute, second].join('/')];
    }),
  done: async ({ ok }) => {
    if (!ok) return;
    if (values.MustSetManualTime === '1') {
      const reply = await fragment('divSetManualTime');
      if (reply && reply.SetManualTime_Div !== '0') notify(t('The clock could not be set.'), false);
    }
    if (values.MustDelayPostDTS === '1') await fragment('divDelayPostDTS');
  },
});

poll('divSystemTime', (reply) => {
  $('#system-time').textContent = reply.SystemTime_Div ?? '—';
});
