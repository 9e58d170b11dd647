/*
 * Drives the schedules page and the access log page through a test browser and checks what they
 * show, store and announce. A post changes which rows are shown or the data itself, and the next
 * Get shows the outcome. Schedules arrive by upload, while log entries are mostly written straight
 * into kHistoryFile. Take hands over the messages gathered so far and empties the bus, so a check
 * covers just the steps since the Take before it.
 */
#include "platform/include/cfg_access.h"
#include "platform/include/util/text.h"
#include "tests/support/web_test.h"

namespace {

constexpr const char* kSchedules = "id=130&id=21";
constexpr const char* kLog = "id=130&id=22";

// Gives consecutive IDs from first on, with names made from them: ScheduleFile(1001, 20) holds
// s1001 to s1020. Days, time and date are the same throughout.
std::string ScheduleFile(int first, int count, int source = 1) {
    std::string file = "<Schedules>";
    for (int id = first; id < first + count; ++id) {
        file += "<Schedule ID='" + std::to_string(id) + "' Name='s" + std::to_string(id) + "' Source='" +
                std::to_string(source) + "' Days='12345' Time='08:00-18:00' Date='2026-01-01/2026-12-31'/>";
    }
    return file + "</Schedules>";
}

using Schedules = WebTest;

TEST_F(Schedules, ImportsPagesFiltersAndDeletes) {
    EXPECT_EQ(browser.Upload(kSchedules, "ScheduleFile", "week.XML", ScheduleFile(1001, 20)).Result(), "1");
    EXPECT_EQ(browser.Upload(kSchedules, "ScheduleFile", "other.xml", ScheduleFile(2001, 3, 0)).Result(), "1");
    EXPECT_EQ(browser.Get(kSchedules)["ImportSchedule"], "1");
    EXPECT_THAT(bus.Take(), IsEmpty()) << "an import sends no message";

    // Pages count from 0 and hold ten rows, so page 2 shows the last three of 23.
    // NumOfSchedulePage is the number of rows on the shown page, not the number of pages.
    browser.Post(kSchedules, {{"cCurPage", "2"}});
    Reply page = browser.Get(kSchedules);
    EXPECT_EQ(page["ScheduleTotalNum"], "23");
    EXPECT_EQ(page["NumOfSchedulePage"], "3");
    EXPECT_EQ(page["ScheduleDisplayIDList"], "2001&2002&2003&");
    EXPECT_EQ(page["ScheduleTimeList"], "08:00-18:00&08:00-18:00&08:00-18:00&");
    EXPECT_EQ(page["ScheduleSource"], "0&0&0&");
    // A page outside the range is echoed as posted and has no rows; it does not fall back to one
    // that exists.
    for (const char* beyond : {"5", "-1"}) {
        browser.Post(kSchedules, {{"cCurPage", beyond}});
        EXPECT_EQ(browser.Get(kSchedules)["NumOfSchedulePage"], "0") << beyond;
        EXPECT_EQ(browser.Get(kSchedules)["CurPage"], beyond);
    }

    browser.Post(kSchedules, {{"cCurPage", "0"}, {"cScheduleSourceSearch", "0"}});
    EXPECT_EQ(browser.Get(kSchedules)["ScheduleTotalNum"], "3");
    page = browser.Get(kSchedules);
    const std::string ids = page["ScheduleID"];
    // "a/b/c/" without the last "/" deletes all but the last.
    std::string posted = ids;
    std::replace(posted.begin(), posted.end(), '&', '/');
    posted.pop_back();
    // Two of the three ids still end in "/", so 23 - 2 = 21 remain once the filter is gone. Both
    // deletions share one message.
    browser.Post(kSchedules, {{"cScheduleDeleteID", posted}});
    page = browser.Get(kSchedules);
    EXPECT_EQ(page["ScheduleSourceSearch"], "-2") << "a deletion shows all sources again";
    EXPECT_EQ(page["ScheduleTotalNum"], "21");
    EXPECT_THAT(bus.Take(), ElementsAre("2 0xA00A3 0 0"));

    EXPECT_EQ(browser.Fragment(kSchedules, "divExportSchedule")["ExportSchedule_Div"], "/download/UserSchedule.tgz");
    EXPECT_THAT(Shell("tar -xzOf /tmp/download/UserSchedule.tgz"), HasSubstr("s1020"));

    browser.Post(kSchedules, {{"cScheduleDeleteAll", "1"}});
    EXPECT_EQ(browser.Get(kSchedules)["ScheduleTotalNum"], "0");
    EXPECT_THAT(bus.Take(), ElementsAre("2 0xA00A3 0 0"));
}

TEST_F(Schedules, ARefusedFileChangesNothing) {
    browser.Upload(kSchedules, "ScheduleFile", "s.xml", ScheduleFile(1, 2));
    const struct {
        std::string kind, name, data, result;
    } cases[] = {
        {"DoorLog", "s.xml", ScheduleFile(5, 1), "-1"},
        {"ScheduleFile", "s.txt", ScheduleFile(5, 1), "-1"},
        {"ScheduleFile", "s.xml", "<Schedules><Schedule ID='5' Time='25:00-26:00'/></Schedules>", "-1"},
        {"ScheduleFile", "s.xml", "<Schedules><Schedule ID='5'/><Schedule ID='5'/></Schedules>", "-1"},
        {"ScheduleFile", "s.xml", ScheduleFile(10, 1001), "-2"},
    };
    // The stored schedules have the IDs 1 and 2, which no case uses, so even a partly imported
    // file would raise the total above 2. Too many schedules get a code of their own, -2.
    for (const auto& each : cases) {
        EXPECT_EQ(browser.Upload(kSchedules, each.kind, each.name, each.data).Result(), each.result) << each.data;
        EXPECT_EQ(browser.Get(kSchedules)["ScheduleTotalNum"], "2") << each.data;
    }
}

class AccessLog : public WebTest {
protected:
    // Replaces the whole history file without going through the page. The day, id % 28 + 1, is
    // valid for any id: 1 gives the 2nd, 27 the 28th, and 28 starts again at the 1st. Up to 27
    // entries, a higher ID is therefore a newer entry; beyond that it need not be.
    static void Have(int count) {
        std::string file = "<History>";
        for (int id = 1; id <= count; ++id) {
            file += util::Format(
                "<Entry ID='%d' Name=\"O'Neil\" Code='C%d' Date='2026-03-%02d' Time='07:30:00' Status='1'/>", id, id,
                id % 28 + 1);
        }
        util::ReplaceFile(kHistoryFile, file + "</History>");
    }
    Reply Page(int page) {
        browser.Post(kLog, {{"cCurPage", std::to_string(page)}});
        return browser.Get(kLog);
    }
};

TEST_F(AccessLog, ShowsTheNewestFirstFifteenAPage) {
    // Entry 2 has the latest time but the earlier date, so the date has to count before the time.
    util::ReplaceFile(
        kHistoryFile,
        "<History><Entry ID='1' Date='2026-03-02' Time='07:00:00'/>"
        "<Entry ID='2' Date='2026-03-01' Time='09:00:00'/><Entry ID='3' Date='2026-03-02' Time='06:00:00'/></History>");
    EXPECT_EQ(browser.Get(kLog)["DoorLogList"], "1&3&2&") << "sorted by date and time, newest first";

    // Forty entries make pages of 15, 15 and 10. A page past the end falls back to page 0, unlike
    // in the schedules, while -1 is kept and shows nothing.
    Have(40);
    const struct {
        int page;
        std::string rows, current;
    } cases[] = {{0, "15", "0"}, {1, "15", "1"}, {2, "10", "2"}, {3, "15", "0"}, {-1, "0", "-1"}};
    for (const auto& each : cases) {
        const Reply shown = Page(each.page);
        EXPECT_EQ(shown["NumRecordPage"], each.rows) << each.page;
        EXPECT_EQ(shown["CurPage"], each.current) << each.page;
    }

    // The 200 entries that count fill 13 pages of 15, which is 195 rows, so page 13, counted from
    // 0, holds the last 5.
    Have(250);
    const Reply shown = Page(13);
    EXPECT_EQ(shown["NumOfRecord"], "200") << "of the newest 200";
    EXPECT_EQ(shown["NumRecordPage"], "5");
    EXPECT_THAT(shown["KeyNameList"], HasSubstr("O`Bapos;Neil"));
}

TEST_F(AccessLog, GivesTheShownPageAsAFragmentWithNewEntries) {
    Have(20);
    // Page 1 holds five of the 20 entries. Entry 21 is the newest and pushes the others down one
    // row, so the page then runs from 6 to 1: the fragment reads the log anew but keeps the page
    // chosen by this post.
    const Reply page = Page(1);
    Have(21);
    const Reply fragment = browser.Fragment(kLog, "divDoorLog");
    EXPECT_EQ(fragment["NumOfRecord"], "21");
    EXPECT_EQ(fragment["CurPage"], "1") << "the page that is shown";
    EXPECT_EQ(fragment["NumRecordPage"], "6");
    EXPECT_EQ(fragment["DoorLogList"], "6&5&4&3&2&1&") << page["DoorLogList"];
    for (const char* key :
         {"KeyCodeList", "KeyNameList", "KeyIDList", "DoorDate", "DoorTime", "KeyTypeList", "StatusList"}) {
        EXPECT_TRUE(fragment.Has(key)) << key;
    }
    EXPECT_EQ(browser.Get(kLog)["DoorLogList"], fragment["DoorLogList"]);
}

TEST_F(AccessLog, DeletesWithOneMessageAndKeepsAnUnfitUpload) {
    Have(10);
    browser.Post(kLog, {{"cDoorLogDelete", "7/9/"}});
    EXPECT_EQ(browser.Get(kLog)["NumOfRecord"], "8");
    EXPECT_THAT(bus.Take(), ElementsAre("2 0xA0065 0 0"));
    browser.Post(kLog, {{"cDoorLogDelete", "1/"}, {"cDeleteAll", "1"}});
    EXPECT_EQ(browser.Get(kLog)["NumOfRecord"], "0");
    EXPECT_THAT(bus.Take(), ElementsAre("2 0xA0065 0 0"));

    // The file is compared as a whole, so a refused upload may neither alter the log nor announce
    // a change.
    Have(3);
    const std::string before = *util::ReadFile(kHistoryFile);
    for (const std::string& data :
         {std::string("<History><Entry ID='x'/></History>"), std::string("<Other/>"), std::string("not xml")}) {
        EXPECT_EQ(browser.Upload(kLog, "DoorLog", "log.xml", data).Result(), "-2") << data;
        EXPECT_EQ(*util::ReadFile(kHistoryFile), before);
    }
    EXPECT_EQ(browser.Upload(kLog, "PrivateKey", "log.xml", before).Result(), "-2");
    EXPECT_THAT(bus.Take(), IsEmpty());

    // An accepted upload replaces the log: the three entries from before are gone.
    const std::string other = "<History><Entry ID='5' Name='new'/></History>";
    EXPECT_EQ(browser.Upload(kLog, "DoorLog", "log.XML", other).Result(), "1");
    EXPECT_EQ(browser.Get(kLog)["KeyNameList"], "new&");
    EXPECT_THAT(bus.Take(), ElementsAre("2 0xA0065 0 0"));

    for (const auto& [div, key, name] : {std::tuple{"divExportDoorLog", "ExportDoorLog_Div", "DoorLog.tgz"},
                                         std::tuple{"divExportPKeyLog", "ExportPKeyLog_Div", "PrivateKeyLog.tgz"}}) {
        EXPECT_EQ(browser.Fragment(kLog, div)[key], std::string("/download/") + name);
        EXPECT_EQ(Shell(std::string("tar -xzOf /tmp/download/") + name), other);
    }
}

}  // namespace
