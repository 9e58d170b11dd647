// Device control: relays, door inputs, sensors, and what the hardware remembers.
#pragma once

extern "C" {

// Relays A to C are 0 to 2, door inputs A to E are 0 to 4. 1 is active, 0 idle, -1 no such thing.
int devctrl_get_relay(int index);
int devctrl_set_relay(int index, int state);
int devctrl_get_1st_relay();
int devctrl_get_2nd_relay();
int devctrl_get_relay_in(int index);

enum { DEVCTRL_HW_SINGLE_RELAY = 4 };  // a bit of the hardware version
int devctrl_get_hw_ver();
int devctrl_get_irsensor_ldr_adc();

// The persistent environment, which outlives a factory reset. 0, or -1; a missing value reads as "".
#define DEVCTRL_ENV_FIRMWARE "FIRMWARE"
#define DEVCTRL_ENV_MODEL "MODEL"
int devctrl_get_value_from_env(const char* name, char* buffer, int size);
int devctrl_set_value_to_env(const char* name, const char* value);
int devctrl_set_model(const char* model);

// Reboots in a moment, so that the caller can still answer. 0, or -1.
int devctrl_reboot_safe();
}
