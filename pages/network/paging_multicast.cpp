// Paging by multicast: the ten addresses that the device listens on, and how a page is let through.
#include "framework/pages/lists.h"
#include "framework/pages/network_checks.h"
#include "framework/pages/page.h"

namespace {

constexpr int kListeningRows = 10;
constexpr Address kListeningLabel{Section::Paging, 16};  // plus 16 for each row
constexpr Address kListeningAddress{Section::Paging, 17};
constexpr int kRowKeys = 16;
constexpr std::string_view kAddressPrefix = "cListeningAddr";
constexpr std::string_view kLabelPrefix = "cListeningLabel";

constexpr PageItem kItems[] = {
    {"PagingBarge", {Section::Paging, 2}},
    {"PagingPriorityActive", {Section::Paging, 1}},
    {"MaxRTPPort", {Section::Network, 80}, Kind::HighPort},
    {"MinRTPPort", {Section::Network, 81}, Kind::HighPort},
};

// The SIP server ports of both accounts.
constexpr int kFirstServerPortKey = 18;
constexpr int kSecondServerPortKey = 19;

class CPhoneMultiCastModel : public CModelBase {
public:
    CPhoneMultiCastModel() : CModelBase(16, kItems) {}

    int GetCfgData(PageValueMap& values) override {
        values.Put("IPAddrCnt", kListeningRows);
        Columns listening("ListeningAddr", "ListeningLabel");
        for (int row = 0; row < kListeningRows; ++row) {
            listening.AddRow(Cell::Escaped(ReadSetting(kListeningAddress + kRowKeys * row)),
                             ReadSetting(kListeningLabel + kRowKeys * row));
        }
        listening.PutInto(values);
        std::string ports;
        for (int account = 0; account < kSipAccounts; ++account) {
            for (const int key : {kFirstServerPortKey, kSecondServerPortKey}) {
                ports += ReadSetting({AccountSection(account), key}) + "&";
            }
        }
        values.Put("AccountSipPort", ports);
        return CModelBase::GetCfgData(values);
    }

    int SetCfgData(std::string& body) override {
        rl_log_debug("phone multicast enter set cfg data");
        if (!fcgiCom::IsRtpRangeInOrder(PostedPairs(body))) return result::kFailed;
        ChangedSections listening;
        int row = 0;  // a name without a number names the row before it
        for (const auto& [name, value] : PostedPairs(body)) {
            const bool isAddress = name.starts_with(kAddressPrefix);
            const bool isLabel = name.starts_with(kLabelPrefix);
            if (!isAddress && !isLabel) continue;
            const std::string_view prefix = isAddress ? kAddressPrefix : kLabelPrefix;
            if (name.size() > prefix.size()) {
                const auto posted = PostedRow(name, prefix, kListeningRows);
                if (!posted) {
                    rl_log_info("no listening row %s", name.c_str());
                    continue;
                }
                row = *posted;
            }
            listening.Set(isAddress ? kListeningAddress + kRowKeys * row : kListeningLabel + kRowKeys * row, value,
                          isAddress ? Kind::Host : Kind::Line);
            rl_log_debug("offset is %d %s", row, isAddress ? "ListeningAddress" : "ListeningLabel");
        }
        if (!listening.Empty()) {
            if (listening.SaveAndBroadcast() != result::kOk) return result::kFailed;
            rl_log_debug("save and broadcast success id=%x", static_cast<int>(Section::Paging));
        }
        return SetCfgDataComplete("CPhoneMultiCastModel", body);
    }
};

using CPhoneMultiCastView = PlainView<16, "phoneMultiCast">;

}  // namespace

EXPORT_SERVLET(createPhoneMultiCastModel, CPhoneMultiCastModel)
EXPORT_SERVLET(createPhoneMultiCastView, CPhoneMultiCastView)
