// The runtime library's call progress tones.
#pragma once

extern "C" {

// A tone is one to eight parts joined by ",", played in turn and then again from the first part that has no "!":
//     FREQUENCY[+FREQUENCY]/MILLISECONDS, with an optional "!" before it
// Frequencies are whole hertz up to 4000, where 0 is silence; a part lasts 1 to 30000 ms. "350+440/0" would never end,
// so it is refused. -1 when `tone` is no tone, else 0.
int rl_check_tone_string(const char* tone);
}
