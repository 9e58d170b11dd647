// What the two pages of a SIP account share. Each browser edits the account of its own choice, and an account's
// settings lie in the section of its number.
#pragma once

#include <vector>

#include "framework/pages/page.h"

namespace sip {

// An item of the edited account's section.
constexpr Address AccountKey(int key) { return {Section::Account0, key}; }

constexpr const char* kCurAccount = "cCurAccount";

// Whether every posted account choice names an account, or one of `more`.
bool ChoosesOnlyAccounts(const std::vector<Pair>& pairs, std::initializer_list<int> more = {});

class CAccountPageModel : public CModelBase {
public:
    using CModelBase::CModelBase;

    std::optional<Address> TransToCfgFun(Road road, std::string_view name) override;

protected:
    // Takes the account that this request's browser edits.
    void FollowSession();
    // A posted choice, which the browser keeps for both pages.
    void ChooseAccount(const std::string& value);
    // "CurAccount" and "AccountNum".
    void PutAccount(PageValueMap& values) const;

    int Account() const { return m_account; }
    Section AccountSection() const { return ::AccountSection(m_account); }

private:
    int m_account = 0;
};

}  // namespace sip
