// The list of certificates with their delete buttons, and the choice of a client certificate's slot.
import { cellsOf } from '../device.js';
import { onValues, submit } from '../page.js';
import { $, $$, ask, button, el, setOptions, t } from '../ui.js';

const SLOTS = 10;
const clientUpload = $('#client-upload');
const slot = clientUpload.elements.Slot;

async function remove(name, question) {
  if (await ask(question, 'Delete')) await submit([[name, '1']], { success: 'Deleted.' });
}

onValues((values) => {
  const count = Number(values.CertTotalNum) || SLOTS + 1;
  const [to, by, expires] = ['CertIssuedTo', 'CertIssuedBy', 'CertExpiration'].map((key) => cellsOf(values[key], count));
  const used = cellsOf(values.ClienCertExist, SLOTS);
  const rows = [
    el('tr', {}, el('th', { scope: 'row' }, t('Web')), el('td', {}, to[0]), el('td', {}, by[0]), el('td', {}, expires[0]),
      el('td', {}, values.WebCertReplaced === '1'
        ? button('Back to the factory one', () => remove('cWebCertDelete', t('Go back to the factory certificate? This takes effect after a reboot.')))
        : t('Factory certificate'))),
  ];
  for (let i = 0; i < SLOTS; ++i) {
    const filled = used[i] === '1';
    rows.push(el('tr', {}, el('th', { scope: 'row' }, t('Client {0}', i + 1)),
      el('td', {}, filled ? to[i + 1] : t('Empty')), el('td', {}, by[i + 1]), el('td', {}, expires[i + 1]),
      el('td', {}, filled ? button('Delete', () => remove(`cWebCertDelete${i}`, t('Delete client certificate {0}?', i + 1))) : '')));
  }
  // The rows come after the page has labelled its tables' cells for the phone's narrow layout.
  const headings = $$('#certificates thead th').map((heading) => heading.textContent);
  for (const row of rows) [...row.cells].forEach((cell, i) => cell.tagName === 'TD' && (cell.dataset.label = headings[i]));
  $('#certificates tbody').replaceChildren(...rows);
  setOptions(slot, [['', t('The first free one')], ...used.map((filled, i) => [String(i), filled === '1' ? t('{0}, replacing the one there', i + 1) : String(i + 1)])]);
});

slot.addEventListener('change', () => {
  clientUpload.dataset.upload = `uploadPhoneCert${slot.value}`;
});
