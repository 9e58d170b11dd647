// Checks an address and its mask together, and shows only the settings of the chosen modes.
import { onSave, onValues } from '../page.js';
import { $, $$, t } from '../ui.js';

const form = $('form[data-settings]');
const { LANIPAddr, LANSubnetMask, RouterIPAddr, RouterSubnetMask } = form.elements;

const numberOf = (address) => address.split('.').reduce((number, octet) => number * 256 + Number(octet), 0);

/** Why a mask does not fit an address, or ''. Mirrors the device's own check. */
function maskError(address, mask) {
  if (!mask) return address ? t('Enter the subnet mask that goes with this address.') : '';
  const bits = numberOf(mask);
  const ones = bits.toString(2).padStart(32, '0');
  const prefix = ones.indexOf('0') === -1 ? 32 : ones.indexOf('0');
  if (ones.slice(prefix).includes('1')) return t('A subnet mask has its ones first, such as 255.255.255.0.');
  if (prefix < 1 || prefix > 30) return t('This mask leaves no room for devices: use one such as 255.255.255.0.');
  const hostBits = 2 ** (32 - prefix) - 1;
  if (address && (numberOf(address) & hostBits) === 0) return t('This address is the network itself. Choose another.');
  return '';
}

function showModes() {
  for (const set of $$('fieldset[data-when]', form)) {
    const [name, value] = set.dataset.when.split('=');
    set.hidden = form.elements[name].value !== value;
  }
}

onValues(() => setTimeout(showModes));
form.addEventListener('change', showModes);

onSave(form, {
  check: () => ({
    LANSubnetMask: form.elements.LANPortType.value === '1' && maskError(LANIPAddr.value, LANSubnetMask.value),
    RouterSubnetMask: form.elements.PCPortType.value === '1' && maskError(RouterIPAddr.value, RouterSubnetMask.value),
  }),
});
