import { show } from '../page.js';
import { poll } from '../poll.js';
import { $, $$ } from '../ui.js';

// Input A's names have no letter, except that of its relay: "InputEnable", "InputDelay", but "InputARelay".
for (const field of $$('[name^="InputA"]:not([name="InputARelay"])')) field.name = field.name.replace('InputA', 'Input');
$('[name="InputDelayA"]').name = 'InputDelay';

poll('divDoorStatus', ({ DoorStatus_Div: state = '' }) => {
  show($('#door-a'), state.includes('A') ? '1' : '0');
  show($('#door-b'), state.includes('B') ? '1' : '0');
});
