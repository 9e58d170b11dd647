// The import and export page: an image that is not stored cannot be removed, and a restored backup reboots.
import { followRestore } from '../backups.js';
import { onValues } from '../page.js';
import { $, $$ } from '../ui.js';

const WHOLE_CONFIGURATION = 2;

followRestore($('form[data-upload=Config]'), ({ ok, result }) => ok && result === WHOLE_CONFIGURATION);

onValues((values) => {
  for (const control of $$('[data-image]')) control.disabled = values[`ImageStatus${control.dataset.image}`] !== '1';
});
