#pragma once

#include <optional>

#include "platform/include/settings.h"

struct Item {
    static constexpr unsigned WriteOnly = 1 << 0;  // stored when posted, never shown
    static constexpr unsigned Base64 = 1 << 1;     // posted as "cName" in Base64, stored decoded
    static constexpr unsigned Escaped = 1 << 2;    // shown in the page escape scheme
    // Write-only because it is a password, a key or a PIN, which no export shows either: see setting::IsSecret.
    static constexpr unsigned Secret = WriteOnly | 1 << 3;
};

// What a setting may hold, checked on the save road before anything of a post is stored: never more than the store's
// 511 bytes. Every kind but Lines is one line, without any control character. The kinds after Lines are what the device
// writes into its services' files, as their fields check them on the page; each of them may be empty, as a field may.
enum class Kind : unsigned char {
    Line,
    Lines,     // text of several lines, such as a mail's: line breaks and tabs, but no other control character
    Ipv4,      // 192.168.1.20
    Host,      // a host name (253 characters in labels of 63 at most) or an address, with a port if it likes:
               // letters, digits, "_.-:[]"
    Url,       // scheme://rest
    Digits,    // such as a port filter
    Port,      // 1 to 65535
    HighPort,  // 1024 to 65535, such as the RTP and local SIP ports
    Dscp,      // 0 to 63
    VlanId,    // 1 to 4094
    Priority,  // 0 to 7
};

// One row of a page's table: {"ServerIP", {Section::Door, 257}}. A row of only a name, {"PCPortConnection"}, is shown
// empty and never stored.
struct PageItem {
    constexpr PageItem(const char* itemName) : name(itemName) {}
    constexpr PageItem(const char* itemName, Address itemAddress, unsigned itemFlags = 0, Kind itemKind = Kind::Line)
        : name(itemName), address(itemAddress), flags(itemFlags), kind(itemKind) {}
    constexpr PageItem(const char* itemName, Address itemAddress, Kind itemKind)
        : PageItem(itemName, itemAddress, 0, itemKind) {}

    constexpr bool Is(unsigned flag) const { return (flags & flag) == flag; }

    const char* name;
    std::optional<Address> address;
    unsigned flags = 0;
    Kind kind = Kind::Line;
};
