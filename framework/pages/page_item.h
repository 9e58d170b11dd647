#pragma once

#include <optional>

#include "platform/include/settings.h"

struct Item {
    static constexpr unsigned WriteOnly = 1 << 0;  // stored when posted, never shown
    static constexpr unsigned Secret = WriteOnly;  // the same, because it is a password, a key or a PIN
    static constexpr unsigned Base64 = 1 << 1;     // posted as "cName" in Base64, stored decoded
    static constexpr unsigned Escaped = 1 << 2;    // shown in the page escape scheme
};

// One row of a page's table: {"ServerIP", {Section::Door, 257}}. A row of only a name, {"PCPortConnection"}, is shown
// empty and never stored.
struct PageItem {
    constexpr PageItem(const char* itemName) : name(itemName) {}
    constexpr PageItem(const char* itemName, Address itemAddress, unsigned itemFlags = 0)
        : name(itemName), address(itemAddress), flags(itemFlags) {}

    constexpr bool Is(unsigned flag) const { return (flags & flag) == flag; }

    const char* name;
    std::optional<Address> address;
    unsigned flags = 0;
};
