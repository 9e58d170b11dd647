// Voice: going back from an own sound to the built-in one.
import { fragment, onValues, refresh } from '../page.js';
import { $$, ask, busy, notify, t } from '../ui.js';

for (const control of $$('.remove-sound')) {
  control.onclick = async () => {
    if (!(await ask(t('Delete the own sound and play the built-in one again?'), 'Delete'))) return;
    const reply = await busy(() => fragment(control.dataset.div), control);
    if (!reply) return;
    notify(reply[control.dataset.key] === '1' ? t('The built-in sound plays again.') : t('The own sound could not be deleted.'), reply[control.dataset.key] === '1');
    await refresh();
  };
}

onValues((values) => {
  for (const control of $$('.remove-sound')) control.disabled = values[control.dataset.exists] !== '1';
});
