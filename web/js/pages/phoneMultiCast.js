// The listening rows arrive as two columns, and the SIP ports as one list.
import { cellsOf } from '../device.js';
import { onValues } from '../page.js';
import { $ } from '../ui.js';

onValues((values) => {
  const rows = Number(values.IPAddrCnt) || 10;
  const addresses = cellsOf(values.ListeningAddr, rows);
  const labels = cellsOf(values.ListeningLabel, rows);
  for (let row = 0; row < rows; ++row) {
    values[`ListeningAddr${row}`] = addresses[row] ?? '';
    values[`ListeningLabel${row}`] = labels[row] ?? '';
  }
  $('#sip-ports').textContent = [...new Set(cellsOf(values.AccountSipPort).filter(Boolean))].join(', ') || '—';
});
