// Lists of records: a table with paging, selection and deletion. The dialog to edit one record in is editor.js.
import { cellsOf } from './device.js';
import { onValues } from './page.js';
import { $$, ask, button, el, t } from './ui.js';

/** Parallel columns as rows: rowsOf(values, { id: 'ID', name: 'UserName' }) gives [{ id, name }, ...]. */
export function rowsOf(values, keys) {
  const columns = Object.entries(keys).map(([name, key]) => [name, cellsOf(values[key])]);
  return columns[0][1].map((_, row) => Object.fromEntries(columns.map(([name, cells]) => [name, cells[row] ?? ''])));
}

/**
 * Keeps a <table> with a <thead> filled. Its data-empty says what an empty list means.
 *   rows(values)     the shown rows, each with an `id`
 *   cells(row)       a text or a node for each heading
 *   label(row)       what to call the row in a question; else its first cell
 *   actions(row)     further buttons for a row
 *   position(values) { page, size, total }, with pages counted from 0
 *   turn(page)       posts a change of page
 *   remove(ids)      posts a deletion; with it, rows can be selected
 *   selectable(row)  whether a row can be selected; else every row can
 *   removeAll()      posts the deletion of all
 *   bulk             [text, action(rows), shown()]: further buttons for the selected rows; shown() may hide one
 */
export function setUpList(table, { rows, cells, label = (row) => cells(row)[0], actions, position, turn, remove, removeAll, bulk = [],
  selectable: canSelect = () => true }) {
  const headings = $$('th', table).map((heading) => heading.textContent);
  const selectable = Boolean(remove || bulk.length);
  const body = table.createTBody();
  const empty = el('p', { className: 'empty' }, t(table.dataset.empty ?? 'This list is empty.'));
  const place = el('span', { className: 'place' });
  let shown = [];
  let page = 0;
  const boxOf = new WeakMap();

  const boxes = () => $$('.select input', body);
  const selected = () => shown.filter((row) => boxOf.get(row)?.checked);
  const all = el('input', { type: 'checkbox', ariaLabel: t('Select all on this page') });
  all.oninput = () => boxes().forEach((box) => (box.checked = all.checked));
  if (selectable) table.tHead.rows[0].prepend(el('th', { className: 'select' }, all));
  if (actions) table.tHead.rows[0].append(el('th', {}, el('span', { className: 'unseen' }, t('Actions'))));

  async function removeRows(chosen) {
    const question = chosen.length === 1 ? t('Delete “{0}”?', label(chosen[0])) : t('Delete these {0} entries?', chosen.length);
    if (await ask(question, 'Delete')) await remove(chosen.map((row) => row.id));
  }
  const forSelected = [...bulk, ...(remove ? [['Delete selected', removeRows]] : [])].map(([text, action, shown]) => {
    const control = button(text, () => action(selected()));
    if (shown) onValues(() => (control.hidden = !shown()));
    return control;
  });
  const clear = button('Delete all', async () => {
    if (await ask(t(table.dataset.confirmAll ?? 'Delete every entry of this list? This cannot be undone.'), 'Delete all')) await removeAll();
  }, 'danger');
  const previous = button('Previous', () => turn(page - 1));
  const next = button('Next', () => turn(page + 1));
  const jump = el('input', { type: 'number', min: 1, ariaLabel: t('Page') });
  jump.onchange = () => jump.value && jump.checkValidity() && turn(jump.value - 1);
  const pageCount = el('span');
  const pager = el('span', { className: 'pager' }, previous, jump, pageCount, next);

  function showSelection() {
    const count = selected().length;
    all.checked = count > 0 && count === boxes().length;
    all.disabled = !boxes().length;
    for (const control of forSelected) control.disabled = !count;
  }
  table.addEventListener('change', showSelection);
  table.after(empty, el('div', { className: 'actions' }, ...forSelected, ...(removeAll ? [clear] : []), place, pager));

  function rowElement(row) {
    const line = el('tr', {}, ...cells(row).map((content, column) => {
      const cell = el('td', {}, content);
      cell.dataset.label = headings[column];
      return cell;
    }));
    if (selectable) {
      const box = canSelect(row) ? el('input', { type: 'checkbox', ariaLabel: t('Select {0}', label(row)) }) : '';
      if (box) boxOf.set(row, box);
      line.prepend(el('td', { className: 'select' }, box));
    }
    if (actions) line.append(el('td', { className: 'row-actions' }, ...actions(row)));
    return line;
  }

  onValues((values) => {
    shown = rows(values);
    body.replaceChildren(...shown.map(rowElement));
    table.hidden = !shown.length;
    empty.hidden = shown.length > 0;

    const where = position?.(values) ?? { page: 0, size: Infinity, total: shown.length };
    const total = Number(where.total);
    const pages = Math.max(1, Math.ceil(total / where.size));
    page = Number(where.page);
    place.textContent = total ? t('{0} in all', total) : '';
    pager.hidden = pages === 1 && page === 0;
    Object.assign(jump, { max: pages, value: page + 1 });
    pageCount.textContent = t('of {0}', pages);
    previous.disabled = page <= 0;
    next.disabled = page >= pages - 1;
    clear.disabled = !total;
    showSelection();
  });
}
