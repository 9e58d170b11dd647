// The LDAP directory that the door station searches for names and numbers.
#include "framework/pages/page.h"

namespace {

constexpr Section kLdap = Section::Ldap;

constexpr PageItem kItems[] = {
    {"LdapServer", {kLdap, 2}, Item::Escaped, Kind::Host},
    {"LdapPort", {kLdap, 3}, Item::Escaped, Kind::Port},
    {"LdapBase", {kLdap, 4}, Item::Escaped},
    {"LdapUserName", {kLdap, 5}, Item::Escaped},
    {"LdapProtocal", {kLdap, 11}},
    {"LdapNameAttr", {kLdap, 8}, Item::Escaped},
    {"LdapNumberAttr", {kLdap, 9}, Item::Escaped},
    {"LdapOUAttr", {kLdap, 16}},
    {"LdapDisplayName", {kLdap, 10}, Item::Escaped},
    {"LdapMaxHits", {kLdap, 7}, Item::Escaped},
    {"LdapSearchDelay", {kLdap, 12}, Item::Escaped},
    {"LdapMatchIncomingCalls", {kLdap, 13}},
    {"LdapSortingResults", {kLdap, 14}},
    {"LdapLookupForRedial", {kLdap, 15}},
    {"LdapNameFilter", {kLdap, 0}, Item::Escaped},
    {"LdapNumberFilter", {kLdap, 1}, Item::Escaped},
    {"LdapBaseAndroid", {kLdap, 17}},
    {"LadpType", {kLdap, 18}},
    {"LdapPassword", {kLdap, 6}, Item::Secret},
};

class CLDAPModel : public CTableModel {
public:
    CLDAPModel() : CTableModel(7, kItems) {}
};

using CLDAPView = PlainView<7, "ldap">;

}  // namespace

EXPORT_SERVLET(createLDAPModel, CLDAPModel)
EXPORT_SERVLET(createLDAPView, CLDAPView)
