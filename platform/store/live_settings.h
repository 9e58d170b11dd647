// The settings as they are now, in memory that all the device's processes share.
#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "platform/include/settings.h"

namespace store {

using Settings = std::map<Address, std::string>;

namespace live {

// Makes the shared table. Once in each boot, before any other process runs.
bool Create(const Settings& settings);

bool IsUp();

// Copies the value into `text`; false when there is none. Takes no system call, and no other process can hold it up.
bool Get(Address address, std::span<char, CFG_VALUE_SIZE> text);

// 0, or -1. `refusal`, if given, is asked with all other writers excluded: unless it returns 0, that is the result.
int Set(Address address, std::string_view text, const std::function<int()>& refusal = nullptr);

Settings All();

}  // namespace live
}  // namespace store
