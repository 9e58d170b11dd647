// Values in INI files.
#pragma once

extern "C" {

// Copies the value and returns 1, or copies `fallback` and returns 0.
int read_profile_string(const char* section, const char* key, char* buffer, int size, const char* fallback,
                        const char* file);

// Replaces the file in one step, keeping its other lines. 1, or 0 on failure.
int write_profile_string(const char* section, const char* key, const char* value, const char* file);
}
