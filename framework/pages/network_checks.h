// Checks of the addresses, masks and ports that pages are about to store.
#pragma once

#include <string>
#include <string_view>

#include "framework/http/page_values.h"
#include "framework/http/pairs.h"
#include "framework/pages/page_item.h"

namespace fcgiCom {

// Whether the mask's ones are contiguous, it leaves room for hosts, and the address is not its network's own.
bool CheckSubnetMask(const std::string& ip, const std::string& mask);

// Whether the text is empty or, by its characters alone, could be an IPv4 or IPv6 address.
bool IsIPAddrStrRaw(const std::string& text);

bool IsLANPortTypeStr(const std::string& text);

// Whether a TCP socket could be bound to the port now.
bool IsPortAvailable(int port);

enum class PortType { Sip, Snmp, Rtp, All };

// Puts "PortTypeSIP", "PortTypeSNMP", "PortTypeRTP" or "PortTypeALL": the ranges "low~high&" that services other than
// `type` and the SIP account `exceptAccount` use.
void GetUsedPorts(PortType type, int exceptAccount, PageValueMap& values);

// Whether the RTP port range that a post leaves, of what it posts and what is stored, runs from low to high.
bool IsRtpRangeInOrder(const std::vector<Pair>& pairs);

}  // namespace fcgiCom

// Whether a setting of that kind may hold the value: at most 511 bytes, the most that the store holds. Only Lines may
// hold a control character, and then only a line break or a tab.
bool IsOfKind(Kind kind, std::string_view value);

// The address without its colons.
std::string ParseMacToShort(std::string mac);
