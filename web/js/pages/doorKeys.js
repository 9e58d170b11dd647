// What the card and PIN pages show of a door key.
import { t } from '../ui.js';

const DAYS = { 1: 'Mon', 2: 'Tue', 3: 'Wed', 4: 'Thu', 5: 'Fri', 6: 'Sat', 0: 'Sun' };

/** The pages write a name's "'" as "&apos;". */
export const nameOf = (shown) => shown.replaceAll('&apos;', "'");

/** "12345" as "Mon Tue Wed Thu Fri", and all seven as "Every day". */
export const daysOf = (digits) =>
  digits.length === 7 ? t('Every day') : digits ? [...digits].map((day) => t(DAYS[day] ?? day)).join(' ') : t('No day');

/** "07", "05", "18", "00" as "07:05–18:00"; "-1" is no time. */
export function hoursOf(startHour, startMinute, endHour, endMinute) {
  const time = (hour, minute) => (hour === '-1' ? '' : `${hour}:${minute}`);
  const [start, end] = [time(startHour, startMinute), time(endHour, endMinute)];
  return start || end ? `${start || '00:00'}–${end || '24:00'}` : t('All day');
}
