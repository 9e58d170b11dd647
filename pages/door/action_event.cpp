// Where event actions deliver: an FTP server, e-mail and a SIP target, with a delivery test for FTP and for e-mail.
#include <algorithm>
#include <thread>

#include "framework/pages/page.h"
#include "pages/door/event_targets.h"
#include "platform/include/util/files.h"

namespace {

constexpr auto kItems = door::JoinItems(door::kFtpTarget, door::kEmailTarget, door::kSipTarget,
                                        {door::FtpPassword(Item::Base64), door::EmailPassword(Item::Base64)});

// A test asks the SIP process to deliver a picture, and waits for the status text that it leaves in a file.
struct DeliveryTest {
    const char* fragment;
    const char* picture;  // followed by the time in seconds and ".jpg"
    const char* folder;
    int kind;          // the message's second parameter
    bool markerFirst;  // whether the marker is made before the old picture is removed
    int checks;        // one a second
    const char* replyKey;
};

constexpr DeliveryTest kTests[] = {
    {"divTestFTP", "/tmp/pic/Ftp-", "/tmp/ftp", 0x5401B, true, 12, "FTPStatus_Div"},
    {"divTestSMTP", "/tmp/pic/SMTP-", "/tmp/smtp", 0x5401C, false, 20, "SMTPStatus_Div"},
};

constexpr int kDeliverPicture = 2;  // the message's first parameter
constexpr size_t kStatusSize = 63;

int GetTimeNow() {
    timeval now{};
    rl_gettimeofday(&now);
    return static_cast<int>(now.tv_sec);
}

class CActionModel : public CModelBase {
public:
    CActionModel() : CModelBase(29, kItems) {}

    int SetCfgData(std::string& body) override {
        ChangedSections changed;
        for (const auto& [name, value] : PostedPairs(body)) Store(name, value, changed);
        return changed.SaveAndBroadcast();
    }

    int GetDivCfgData(PageValueMap& values, const std::string& divName) override {
        const auto test = std::ranges::find(kTests, divName, &DeliveryTest::fragment);
        if (test != std::end(kTests)) values.Put(test->replyKey, RunTest(*test));
        return result::kOk;
    }

    // Removes every single quote from the text.
    static int strReplaceAll(std::string& text) {
        std::erase(text, '\'');
        return 0;
    }

private:
    static std::string RunTest(const DeliveryTest& test) {
        const std::string picture = test.picture + std::to_string(GetTimeNow()) + ".jpg";
        const std::string folder = test.folder;
        const std::string status = folder + "/status";
        const auto mark = [&folder] {
            if (util::MakeFolders(folder)) util::WriteFile(folder + "/test", "");
        };
        util::Remove(status);
        if (test.markerFirst) mark();
        util::Remove(picture);
        if (!test.markerFirst) mark();
        SendText(Process::Sip, Message::SendTestPicture, picture, kDeliverPicture, test.kind);

        for (int check = 0; check < test.checks; ++check) {
            if (util::Exists(status)) {
                std::string text = util::ReadFile(status).value_or("").substr(0, kStatusSize);
                text.resize(std::min(text.find('\0'), text.size()));
                strReplaceAll(text);
                return text;
            }
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        return "TIME OUT";
    }
};

using CActionView = PlainView<29, "actionEvent">;

}  // namespace

EXPORT_SERVLET(createActionModel, CActionModel)
EXPORT_SERVLET(createActionView, CActionView)
