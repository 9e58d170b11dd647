/*
 * Checks the log page and the page that sets the log level. Log files and the output of commands
 * are asked for by div name, and the tests read the bare text of the reply for its escaping, its
 * size limits and the names it refuses. A changed level has to be saved and broadcast in the same
 * request.
 */
#include "tests/support/web_test.h"

namespace {

constexpr const char* kLogs = "id=6&id=4";
constexpr const char* kLevelPage = "id=6&id=3";

class LogPages : public WebTest {
protected:
    // The reply after its header: the values alone.
    std::string Text(const std::string& divName) {
        const std::string text = browser.Fragment(kLogs, divName).text;
        // The header ends with an empty line, whose four characters are skipped as well.
        return text.substr(text.find("\r\n\r\n") + 4);
    }
};

TEST_F(LogPages, MessageFilesAreShownEscapedUpToTheirLimit) {
    util::WriteFile("/tmp/Messages.1", "<script>x</script> & more\n");
    // The page adds a newline of its own, so a file that ends with one gives two.
    EXPECT_EQ(Text("divMessages.1"), "&lt;script&gt;x&lt;/script&gt; &amp; more\n\n");

    // The largest file that is still shown: 112639 bytes and the added newline make 112640. One
    // byte more and the page shows nothing but writes a line to the log.
    util::WriteFile("/tmp/Messages.1", std::string(112639, 'a'));
    EXPECT_EQ(Text("divMessages.1").size(), 112640u);
    util::WriteFile("/tmp/Messages.1", std::string(112640, 'a'));
    EXPECT_EQ(Text("divMessages.1"), "");
    EXPECT_THAT(Log(), HasSubstr("tmpLogSize is too large logSize=112640"));

    util::WriteFile("/var/tmp/secret", "secret");
    // What follows "divMessages" becomes part of a file name, so these names try to leave the
    // folder or to name no message file.
    for (const char* outside : {"divMessages/../../var/tmp/secret", "divMessages/..", "divMessagesX"}) {
        EXPECT_EQ(Text(outside), "") << outside;
    }
}

TEST_F(LogPages, ProvisioningLogsHaveALimitOfTheirOwn) {
    util::MakeFolders("/config/AutopLog");
    util::WriteFile("/config/AutopLog/CurrentFail.log", "fetch <failed>");
    // Far below the 112640 bytes of the message files, yet already too large here.
    util::WriteFile("/config/AutopLog/LastFail.log", std::string(51200, 'b'));
    EXPECT_EQ(Text("divAutoPFailedInfoCur"), "fetch &lt;failed&gt;\n");
    EXPECT_EQ(Text("divAutoPFailedInfoLast"), "");
}

TEST_F(LogPages, CommandOutputEndsEachLineWithABreak) {
    const std::string top = Text("divTopInfo");
    ASSERT_THAT(top, HasSubstr("PID"));
    for (size_t end = top.find('\n'); end + 1 < top.size(); end = top.find('\n', end + 1)) {
        EXPECT_EQ(top.substr(end + 1, 4), "<br>") << top;
    }
    EXPECT_THAT(Text("divPsInfo"), HasSubstr("PID"));
    EXPECT_EQ(Text("divNoSuchLog"), "");
}

TEST_F(LogPages, TheLevelAppliesAtOnceAndIsBroadcast) {
    // An empty setting is shown as level 3.
    WriteSetting(setting::kLogLevel, "");
    EXPECT_EQ(browser.Get(kLevelPage)["LogLevelForTuning"], "3");
    // When the field is sent twice the first value counts: 7 is saved and broadcast, not 2.
    EXPECT_EQ(browser.Post(kLevelPage, {{"cLogLevelForTuning", "7"}, {"cLogLevelForTuning", "2"}}).Result(), "0");
    EXPECT_EQ(SavedSetting(setting::kLogLevel), "7");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x8 7 0"));
    EXPECT_EQ(browser.Get(kLevelPage)["LogLevelForTuning"], "7");

    // A post without the level succeeds but has nothing to tell, so no broadcast goes out.
    EXPECT_EQ(browser.Post(kLevelPage, {{"cOther", "1"}}).Result(), "0");
    EXPECT_THAT(bus.Take(), IsEmpty());
}

}  // namespace
