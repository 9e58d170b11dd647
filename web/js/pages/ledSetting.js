import { $$, setOptions, t } from '../ui.js';

const COLOURS = [['0', 'Off'], ['1', 'Red'], ['2', 'Green'], ['3', 'Blue'], ['4', 'Yellow'], ['5', 'White']];

for (const select of $$('select.colour')) setOptions(select, COLOURS.map(([value, words]) => [value, t(words)]));
