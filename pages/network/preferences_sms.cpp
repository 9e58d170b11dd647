// Two small pages: the handset preferences with the display's logo text, and the SMS accounts.
#include "framework/messages/msg_action.h"
#include "framework/pages/lists.h"
#include "framework/pages/page.h"
#include "platform/include/util/files.h"

namespace {

constexpr PageItem kPreferenceItems[] = {
    {"HeadSetMode", {Section::Device, 288}},        {"KeyPressLevel", {Section::Device, 258}},
    {"SPRingtoneVol", {Section::Device, 266}},      {"LCDLogoText", {Section::Device, 1312}, Item::Escaped},
    {"VsipIsOpenKeyTone", {Section::Device, 1562}},
};

// The broadcast flag that tells the display to draw its logo again.
constexpr int kLogoChanged = 2;

class CPhonePrefModel : public CModelBase {
public:
    CPhonePrefModel() : CModelBase(0, kPreferenceItems) {}

    int SetCfgData(std::string& body) override {
        const bool logoPosted = PostedValue(body, "cLCDLogoText").has_value();
        return SetCfgDataComplete("CPhonePrefModel", body, logoPosted ? kLogoChanged : 0);
    }
};

using CPhonePrefView = PlainView<0, "phonePref">;

constexpr int kRegistered = 2;
constexpr int kRegisterNameKey = 5;
constexpr const char* kLogDataFile = "/mnt/tmpLOGDATA.txt";

// Lists the registered accounts. This device sends no messages: the page only shows what it would send them from.
class CPhoneSMSModel : public CModelBase {
public:
    CPhoneSMSModel() : CModelBase(13) {}

    int GetCfgData(PageValueMap& values) override {
        Columns accounts("SMSAccountName", "SMSAccount");
        for (int account = 0; account < kSipAccounts; ++account) {
            if (ReadNumber(setting::kRegistrationState + account, -1) != kRegistered) continue;
            accounts.AddRow(ReadSetting({AccountSection(account), kRegisterNameKey}), account);
        }
        accounts.PutInto(values);
        values.Put("SMSAccountCnt", accounts.RowCount());
        {
            const StatusLock lock;
            values.Put("SMSResult", CIPCMsgAction::s_iSMSCheck.exchange(1));
        }
        return CModelBase::GetCfgData(values);
    }

    // Only empties the log data file.
    int SetCfgData(std::string& /*body*/) override {
        if (!util::WriteFile(kLogDataFile, "")) rl_log_info("cannot empty %s", kLogDataFile);
        return result::kOk;
    }
};

using CPhoneSMSView = PlainView<13, "phoneSMS">;

}  // namespace

EXPORT_SERVLET(createPhonePrefModel, CPhonePrefModel)
EXPORT_SERVLET(createPhonePrefView, CPhonePrefView)
EXPORT_SERVLET(createPhoneSMSModel, CPhoneSMSModel)
EXPORT_SERVLET(createPhoneSMSView, CPhoneSMSView)
