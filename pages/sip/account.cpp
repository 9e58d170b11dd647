#include "pages/sip/account.h"

#include <algorithm>

#include "framework/sessions/session_manager.h"

namespace sip {

bool ChoosesOnlyAccounts(const std::vector<Pair>& pairs, std::initializer_list<int> more) {
    return std::ranges::all_of(pairs, [&](const Pair& pair) {
        if (pair.name != kCurAccount) return true;
        const auto account = util::ParseInt(pair.value);
        return account && ((*account >= 0 && *account < kSipAccounts) || std::ranges::count(more, *account) > 0);
    });
}

std::optional<Address> CAccountPageModel::TransToCfgFun(Road road, std::string_view name) {
    auto address = CModelBase::TransToCfgFun(road, name);
    if (address && address->section == Section::Account0) address->section = AccountSection();
    if (address == setting::kRegistrationState) address = *address + m_account;
    return address;
}

void CAccountPageModel::FollowSession() {
    if (const CHttpSession* session = CurrentSession()) {
        m_account = session->GetCurAccount();
        rl_log_info("%s Cur account id of session is %d", __func__, m_account);
    }
}

void CAccountPageModel::ChooseAccount(const std::string& value) {
    m_account = util::ToInt(value);
    if (CHttpSession* session = CurrentSession()) session->SetCurAccount(m_account);
}

void CAccountPageModel::PutAccount(PageValueMap& values) const {
    values.Put("CurAccount", m_account);
    values.Put("AccountNum", kSipAccounts);
}

}  // namespace sip
