// Ring tones: the choices of tone, the list of tones with their deletion, and the upload of a new one.
import { cellsOf } from '../device.js';
import { chosenFile, upload } from '../files.js';
import { setUpList } from '../list.js';
import { onValues, submit } from '../page.js';
import { $, $$, setOptions, t } from '../ui.js';

const tones = (shown) => cellsOf(shown.TotalRingerFile, Number(shown.RingNum))
  .map((name, index) => ({ id: name, name, builtIn: index < Number(shown.SystemRingNum) }));

onValues((shown) => {
  const choices = tones(shown).map(({ name }) => [name, name]);
  for (const select of $$('.ring-choice')) setOptions(select, [['', t('Automatic')], ...choices]);
  // The twelve rings arrive as lists.
  for (const key of ['InternalRingerText', 'InternalRingerFile']) {
    cellsOf(shown[key], 12).forEach((cell, ring) => (shown[key + ring] = cell));
  }
});

setUpList($('#tone-list'), {
  rows: (shown) => tones(shown),
  cells: (tone) => [tone.name, tone.builtIn ? t('Built in') : t('Uploaded')],
  // Only an uploaded tone can be deleted.
  selectable: (tone) => !tone.builtIn,
  remove: (names) => submit(names.map((name) => ['cDeleteFile', name]), { success: 'Deleted.' }),
});

const form = $('#tone-upload');
form.onsubmit = async (event) => {
  event.preventDefault();
  const file = chosenFile(form);
  // The device takes the tone's name from where the file goes.
  if (file && (await upload(file.name, file)).ok) form.reset();
};
