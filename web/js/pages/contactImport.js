// The import and export page: an image that is not stored cannot be removed.
import { onValues } from '../page.js';
import { $$ } from '../ui.js';

onValues((values) => {
  for (const control of $$('[data-image]')) control.disabled = values[`ImageStatus${control.dataset.image}`] !== '1';
});
