import { fragment, hasUnsavedChanges } from '../page.js';
import { $, busy, notify, t } from '../ui.js';

// A test uses the saved settings, and waits up to 12 s (FTP) or 20 s (e-mail) for the door station's answer.
function setUpTest(button, output, name, key) {
  button.onclick = async () => {
    output.textContent = t('Sending… this can take up to {0} seconds.', name === 'divTestFTP' ? 12 : 20);
    const reply = await busy(() => {
      if (hasUnsavedChanges()) notify(t('The test uses the saved settings, not the changes that have not been saved.'), false);
      return fragment(name);
    }, button);
    const answer = reply?.[key];
    output.textContent = answer === undefined ? '' : answer === 'TIME OUT' ? t('No answer came in time.') : t('Answer: {0}', answer);
  };
}

setUpTest($('#test-ftp'), $('#ftp-status'), 'divTestFTP', 'FTPStatus_Div');
setUpTest($('#test-smtp'), $('#smtp-status'), 'divTestSMTP', 'SMTPStatus_Div');
