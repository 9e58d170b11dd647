// The five books arrive as two lists.
import { unescapeText } from '../device.js';
import { onValues } from '../page.js';

onValues((values) => {
  for (const key of ['RemotePhoneBookName', 'RemotePhoneBookURL']) {
    (values[key] ?? '').split('&').slice(0, Number(values.RemotePhoneBookCnt)).forEach((cell, book) => {
      // The URL fields decode their own values.
      values[key + book] = key === 'RemotePhoneBookURL' ? cell : unescapeText(cell);
    });
  }
});
