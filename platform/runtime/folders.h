#pragma once

#include <string>
#include <string_view>

// Where this platform keeps what the device's processes share until the next boot. Private to the device's user.
inline std::string RunPath(std::string_view name) { return "/tmp/.run/" + std::string(name); }

// What the hardware itself remembers, through power cuts and factory resets.
inline std::string NvramPath(std::string_view name) { return "/nvram/" + std::string(name); }
