// Tables of fields in the forms of settings, which few pages have: forms.js loads this for those alone.
import { fieldsOf } from './fields.js';
import { $, $$ } from './ui.js';

/** Each cell of a table of fields carries its heading, which names its field and is shown beside it on a phone. */
export function labelCells(table) {
  for (const row of $$('tbody tr', table)) {
    for (const cell of $$('td', row)) {
      cell.dataset.label = table.tHead.rows[0].cells[cell.cellIndex].textContent;
      for (const field of fieldsOf(cell)) field.ariaLabel ??= `${cell.dataset.label} ${$('th', row)?.textContent ?? ''}`.trim();
    }
  }
}
