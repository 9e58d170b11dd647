#include "platform/include/cfg_directory.h"
#include "platform/include/util/text.h"
#include "tests/support/web_test.h"

namespace {

constexpr const char* kPath = "id=5&id=3";

class CallLogPage : public WebTest {
protected:
    static void Log(int type, const std::string& remote, const std::string& name, const std::string& host = "") {
        HISTORY_SUMMARY_T call{};
        call.type = type;
        util::CopyText(call.remoteUser, remote);
        util::CopyText(call.name, name);
        if (!host.empty()) {
            util::CopyText(call.remoteHost, host);
            util::CopyText(call.localUser, "100");
            util::CopyText(call.localHost, "10.0.0.5");
        }
        ASSERT_EQ(cfg_add_history(&call), 0);
    }
    static int Rows(const Reply& page) { return util::ToInt(page["CallLogCurNum"]); }
};

TEST_F(CallLogPage, ANameIsOneCellWhateverItHolds) {
    Log(CALL_RECEIVED, "201", "'><script>alert(1)</script>&");
    Log(CALL_DIALLED, "202", "O'Neil", "10.0.0.6");
    const Reply page = browser.Get(kPath);
    // The newest first.
    EXPECT_EQ(page["CallLogName"], "O'Neil&'><script>alert(1)</script>`B&");
    EXPECT_EQ(page["CallLogNumber"], "202@10.0.0.6&201@201&");
    EXPECT_EQ(page["CallLogLocalIdentity"], "100@10.0.0.5&192.0.2.10@192.0.2.10&");
    EXPECT_EQ(page["CallLogType"], "1&2&");
    EXPECT_EQ(page["CallLogWeek"], "&&");
}

TEST_F(CallLogPage, GivesTheShownPageAsAFragmentWithNewCalls) {
    Log(CALL_MISSED, "301", "first");
    browser.Post(kPath, {{"cCurGroup", "3"}});
    Log(CALL_RECEIVED, "302", "not missed");
    Log(CALL_MISSED, "303", "second");
    const Reply fragment = browser.Fragment(kPath, "divCallLog");
    EXPECT_EQ(fragment["CurGroup"], "3") << "the kind that is shown";
    EXPECT_EQ(fragment["CallLogCount"], "2");
    EXPECT_EQ(fragment["CallLogName"], "second&first&");
    const Reply page = browser.Get(kPath);
    for (const char* key : {"CallLogId", "CallLogNumber", "CallLogLocalIdentity", "CurPage", "CallLogCurPageNum"}) {
        EXPECT_EQ(fragment[key], page[key]) << key;
    }
}

TEST_F(CallLogPage, PagesByKind) {
    for (int i = 0; i < 16; ++i) Log(CALL_MISSED, std::to_string(300 + i), "m");
    Log(0, "400", "other");
    Log(CALL_RECEIVED, "401", "received");

    Reply page = browser.Get(kPath);
    EXPECT_EQ(page["CallLogCount"], "18");
    EXPECT_EQ(page["CallLogCurPageNum"], "2");

    browser.Post(kPath, {{"cCurGroup", "3"}, {"cCurPage", "1"}});
    page = browser.Get(kPath);
    EXPECT_EQ(Rows(page), 1);
    EXPECT_EQ(page["CallLogNumber"], "300@300&");

    // Neither a kind nor a page that cannot be is taken.
    browser.Post(kPath, {{"cCurGroup", "5"}, {"cCurPage", "-1"}});
    page = browser.Get(kPath);
    EXPECT_EQ(page["CurGroup"], "3");
    EXPECT_EQ(page["CurPage"], "1");

    browser.Post(kPath, {{"cCurGroup", "2"}});
    page = browser.Get(kPath);
    EXPECT_EQ(page["CurPage"], "0");
    EXPECT_EQ(page["CallLogName"], "received&");
    EXPECT_EQ(page["CallLogCurPageNum"], "1");

    browser.Post(kPath, {{"cCurGroup", "4"}});
    page = browser.Get(kPath);
    EXPECT_EQ(Rows(page), 0);
    EXPECT_EQ(page["CallLogCurPageNum"], "1");
    EXPECT_THAT(bus.Take(), IsEmpty());
}

TEST_F(CallLogPage, DeletesWhatTheShownKindNames) {
    Log(CALL_RECEIVED, "401", "received");
    for (int i = 0; i < 3; ++i) Log(CALL_MISSED, "3" + std::to_string(i), "m");
    Reply page = browser.Get(kPath);
    const std::string idList = page["CallLogId"];
    const auto ids = util::Split(idList, '&');

    // The second id lacks its "/", and so names nothing.
    browser.Post(kPath, {{"cCurGroup", "0"}, {"cLogDelete", std::string(ids[0]) + "/" + std::string(ids[1])}});
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 36 0"));
    EXPECT_EQ(browser.Get(kPath)["CallLogCount"], "3");

    // A deletion that could not be stored fails, and nobody hears of it.
    FillConfig();
    for (const std::string& deleted : {std::string(ids[2]) + "/", std::string("PageAllLogs")}) {
        EXPECT_EQ(browser.Post(kPath, {{"cLogDelete", deleted}}).Result(), "-1") << deleted;
        EXPECT_THAT(bus.Take(), IsEmpty()) << deleted;
    }
    util::Remove("/config/filler");
    EXPECT_EQ(browser.Get(kPath)["CallLogCount"], "3");

    browser.Post(kPath, {{"cCurGroup", "3"}, {"cLogDelete", "PageAllLogs"}});
    browser.Post(kPath, {{"cCurGroup", "0"}});
    page = browser.Get(kPath);
    EXPECT_EQ(page["CallLogName"], "received&");
}

TEST_F(CallLogPage, TheSimulatedPhoneLogsACall) {
    StartProcess("phone");
    Shell("/app/bin/world call 201@10.0.0.6 Ann Lee");
    EXPECT_EQ(ReadNumber(setting::kDeviceStatus), static_cast<int>(DeviceStatus::Talking));
    Shell("/app/bin/world hangup");
    EXPECT_EQ(ReadNumber(setting::kDeviceStatus), static_cast<int>(DeviceStatus::Free));
    const Reply page = browser.Get(kPath);
    EXPECT_EQ(page["CallLogName"], "Ann Lee&");
    EXPECT_EQ(page["CallLogNumber"], "201@10.0.0.6&");
    EXPECT_EQ(page["CallLogType"], "2&");
}

}  // namespace
