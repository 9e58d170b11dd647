// What a boot starts from: the defaults, and over them what was saved.
#pragma once

#include <optional>

#include "platform/store/live_settings.h"

namespace store {

// A settings file (util::ParseSettingsFile), the last of a key counting, its values as written. Nothing when a line is
// no setting.
std::optional<Settings> ParseSettings(std::string_view text);

// The firmware's defaults, and over them this unit's own (its first password, its MAC address).
Settings Defaults();

Settings Saved();

// False for live status, which is neither saved nor exported.
bool IsDurable(Address address);

// Writes the durable ones among `settings` over the saved ones, inside the caller's Transaction.
void WriteSaved(const Settings& settings);

// Brings the store up, carrying out a factory reset first when one was asked for.
bool Boot();

}  // namespace store
