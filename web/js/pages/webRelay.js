import { unescapeText } from '../device.js';
import { onValues } from '../page.js';

// Each column holds every row, each ended by "&$".
onValues((values) => {
  const rows = Number(values.WebRelayActionMaxNum ?? 10);
  for (const column of ['WebRelayAction', 'WebRelayKey', 'WebRelayExtension']) {
    const cells = (values[column] ?? '').split('&$').slice(0, rows);
    cells.forEach((cell, row) => (values[column + row] = unescapeText(cell)));
  }
});
