/*
 * Follows requests through the framework: which servlet a path finds, how a page or fragment is
 * filled, what a post or an upload leaves behind, and when the device status holds a request back.
 * The probe page is at the other end, so a test compares what was sent with the reply's values,
 * with Probe and with the stored settings. Most tests use the trees that ProbeTest loads, while
 * the first brings its own. bus.Take() empties the record of messages, so a call between two steps
 * keeps the messages of one out of the check on the next.
 */
#include "framework/servlets/servlet_trees.h"
#include "framework/shell/common_data.h"
#include "tests/framework/probe_page.h"

namespace {

using RequestRoad = ProbeTest;
// These are cells of the probe page's table and must change with it: kDoor + 1 is Escaped and
// kDoor + 2 is Overridden.
constexpr Address kDoor{Section::Door, 900};
constexpr Address kDevice{Section::Device, 900};

TEST_F(RequestRoad, PathsWalkTheTree) {
    LoadTrees(R"(
        <s dispatcher="true" id="1"><s dispatcher="false" id="1" createfunction="createProbe%s"/></s>
        <s dispatcher="false" id="2" createfunction="createProbe%s" lazy="true"/>
        <s dispatcher="TRUE" id="3" createfunction="createProbe%s"/>
        <s dispatcher="false" id="3" createfunction="createLift%s"/>
        <s dispatcher="false" id="4" createfunction="createNothing"/>
        <s id="5" createfunction="createProbe%s"/>)");
    const auto at = [](const char* path) { return CModelController::GetInstance()->GetSrvlet(path); };
    // The lazy id=2 is not among the two. It is made when it is looked up, which brings the count
    // to 3 below, and later lookups find the same object.
    EXPECT_EQ(Probe::made, 2);

    ASSERT_NE(at("id=1&id=1"), nullptr);
    // The values make the path and not the names, so a=1&b=1 walks like id=1&id=1. A path that is
    // empty or ends at the dispatcher goes on to its child, and the third step here is ignored.
    for (const char* same : {"", "id=1", "a=1&b=1", "id=1&id=1&id=9"}) EXPECT_EQ(at(same), at("id=1&id=1")) << same;
    // id=2&id=1 asks a page for a child. id=5 is in the tree but lacks the dispatcher attribute,
    // and is not found either.
    for (const char* none : {"id=1&id=2", "id=2&id=1", "id=4", "id=5", "id=6&id=1", "id"})
        EXPECT_EQ(at(none), nullptr) << none;
    EXPECT_NE(at("id=3"), nullptr);
    EXPECT_EQ(at("id=2"), at("id=2"));
    EXPECT_EQ(Probe::made, 3);

    CModelController::GetInstance()->UnLoadSrvlets();
    EXPECT_EQ(at("id=2"), nullptr);
}

TEST_F(RequestRoad, APageIsItsTemplateAndItsValues) {
    // Each part meets another rule of the escaping: a quote, an ampersand that begins an entity,
    // one that does not, and a line break.
    WriteSetting(kDoor, "'><script>&amp; &#39; & &1\r\n");
    WriteSetting(kDoor + 1, "a b");
    WriteSetting(kDoor + 2, "stored");
    WriteSetting(setting::kWebTitle, "</title><script>");
    util::WriteFile("/dev/ledboard", "");
    util::WriteFile("/dev/ledboard_3key", "");

    const Reply page = browser.Get(kPath);
    EXPECT_THAT(page.text, testing::StartsWith("Content-Type: text/html\r\n\r\n<!DOCTYPE html>"));
    EXPECT_THAT(page.text, HasSubstr("<title>&lt;/title&gt;&lt;script&gt;</title>"));
    // Only what could end the quoted attribute or be read as something else is replaced: ' becomes
    // &apos; and the & of "&amp;" becomes &amp;, while a lone & and the angle brackets stay. The
    // CR is written as &#13; because a browser would turn a raw CR LF into a plain LF. In the
    // escaped item `D stands for the space.
    EXPECT_THAT(page.text,
                HasSubstr("<input id=hcDoor type=hidden value='&apos;><script>&amp;amp; &amp;#39; & &1&#13;\n'>\n"
                          "<input id=hcEscaped type=hidden value='a`Db'>\n"));
    EXPECT_THAT(page.text, testing::EndsWith("</form>\n</body>\n</html>\n"));
    EXPECT_THAT(page.text, Not(HasSubstr("FCGI_INCLUDE")));
    EXPECT_EQ(page["Overridden"], "by the page");
    EXPECT_EQ(page["Unmapped"], "");
    EXPECT_EQ(page["IsV71BDevice"], "3");

    EXPECT_THAT(page.text, Not(HasSubstr("change-password")));
    // The flag is looked at for each page, so the very next one shows the change.
    WriteNumber(setting::kFactoryResetFlag, 1);
    EXPECT_THAT(browser.Get(kPath).text, HasSubstr("change-password"));

    EXPECT_EQ(browser.Get("id=4&id=45")["Overridden"], "by the page") << "the model of id=4&id=4 serves it";
    // A view without its template still sends the header, whereas a path that leads nowhere gets
    // an empty reply.
    EXPECT_EQ(browser.Get("id=4&id=5").text, "Content-Type: text/html\r\n\r\n");
    for (const char* nowhere : {"id=4&id=6", "RefRand=5"}) EXPECT_EQ(browser.Send(nowhere).text, "");
}

TEST_F(RequestRoad, HardwareMarkersCountTheMomentTheyComeAndGo) {
    const struct {
        const char* change;  // by another process
        const char* video;
        const char* icCard;
        const char* board;
    } steps[] = {
        {"true", "0", "0", "0"},
        {"touch /tmp/no_video /dev/ledboard", "1", "0", "5"},
        {"mkdir /tmp/aside && touch /tmp/aside/no_card && mv /tmp/aside/no_card /tmp/", "1", "1", "5"},
        {"rm /tmp/no_video && mv /tmp/no_card /tmp/aside/ && ln -s ledboard /dev/ledboard_2key", "0", "0", "2"},
        {"rm /dev/ledboard", "0", "0", "0"},  // the link is left without its target
        {"mv /tmp/aside /tmp/moved && touch /tmp/no_card", "0", "1", "0"},
    };
    // The steps build on each other: each starts from the files that the one before left. The page
    // is fetched right after the change, without a pause, so the indicators have to be right in
    // the first reply.
    for (const auto& step : steps) {
        Shell(step.change);
        const Reply page = browser.Get(kPath);
        EXPECT_EQ(page["VideoIndicator"], step.video) << step.change;
        EXPECT_EQ(page["ICCardIndicator"], step.icCard) << step.change;
        EXPECT_EQ(page["IsV71BDevice"], step.board) << step.change;
    }
}

TEST_F(RequestRoad, AFragmentIsItsValuesAlone) {
    // The fragment holds the page's own values and none of the common ones, and its quote is
    // escaped as in a whole page.
    EXPECT_EQ(browser.Fragment(kPath, "div'", {{"PingDestination", std::string(100, 'x')}, {"Operation", "None"}}).text,
              "Content-Type: text/html\r\n\r\n<form name='hiddenValForm_Div'>\n"
              "<input id=hcAsked_Div type=hidden value='div&apos;'>\n</form>\n");
    // Of the 100 characters posted, 63 are kept.
    EXPECT_EQ(GetCommonDataControl()->GetPingDestination(), std::string(63, 'x'));
}

TEST_F(RequestRoad, APostSavesEverySectionAndItsResultIsShownOnce) {
    const Reply reply = browser.Post(kPath, {{"cDoor", "1"}, {"cDevice", "2"}, {"cEscaped", "3"}, {"cUnmapped", "4"}});
    EXPECT_EQ(reply.Result(), "0");
    EXPECT_EQ(reply["PhoneUsing"], "5");
    // The path in the page escape scheme: `C is = and `B is &, which gives id=4&id=4.
    EXPECT_EQ(reply["DestURL"], "id`C4`Bid`C4");
    // Four fields were posted but they touch two sections, and there is one broadcast for each
    // section.
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 51 0", "all 0x1 26 0"));
    EXPECT_EQ(SavedSetting(kDevice), "2");

    const std::string repeat = std::string(kPath) + "&RefRand=" + reply["ReturnBackRand"];
    // A wrong RefRand shows 0 and does not use the result up. The right one then shows the 7, and
    // only once.
    EXPECT_EQ(browser.Send(std::string(kPath) + "&RefRand=99")["OneShot"], "0");
    EXPECT_EQ(browser.Send(repeat)["OneShot"], "7");
    EXPECT_EQ(browser.Send(repeat)["OneShot"], "0");
    EXPECT_EQ(browser.Get("id=9")["PhoneUsing"], "0");

    // With NeedReboot the model completes the save under that name: the value is saved, but no
    // broadcast goes out.
    browser.Post(kPath, {{"cDoor", "quietly"}, {"NeedReboot", "1"}});
    EXPECT_EQ(SavedSetting(kDoor), "quietly");
    EXPECT_THAT(bus.Take(), IsEmpty());
}

TEST_F(RequestRoad, AFailedSaveIsReportedAndUndone) {
    browser.Post(kPath, {{"cDoor", "old"}});
    bus.Take();
    // From here on a save fails for want of room.
    FillConfig();
    // The field comes twice, so undoing just the last write would leave "new" behind. It has to go
    // back to "old".
    EXPECT_EQ(browser.Post(kPath, {{"cDoor", "new"}, {"cDoor", "newer"}}).Result(), "-1");
    EXPECT_EQ(ReadSetting(kDoor), "old");
    EXPECT_THAT(bus.Take(), IsEmpty());
}

TEST_F(RequestRoad, AFormIsDecodedOnceAndWhole) {
    // The padding moves the start of the value from byte 10215 to byte 10234, so that its 14 bytes
    // slide across byte 10240 and escapes are split at different places.
    for (size_t padding = 10200; padding < 10220; ++padding) {
        browser.PostBody(kPath,
                         "x=" + std::string(padding, 'x') + "&stray&cDoor=%41%2541+%7E%4&cDoor&Operation=Submit");
        // %2541 is decoded once, to %41, and not again to A. The + stays a plus, the unfinished %4
        // stays as it is, and the second cDoor, which has no =, does not empty the first.
        ASSERT_EQ(ReadSetting(kDoor), "A%41+~%4") << padding;
        // Cleared, or the next round could pass on the value of this one.
        WriteSetting(kDoor, "");
    }
    EXPECT_EQ(browser.Post(kPath, {{"cDoor", std::string(600, 'y')}}).Result(), "-1");
    EXPECT_EQ(ReadSetting(kDoor), "");

    const std::string body = "Operation=Submit&cDevice=stored&x=";
    EXPECT_THAT(browser.PostBody(kPath, body + std::string(1 << 20, 'x')).text, HasSubstr("Status: 413"));
    // The body is one byte shorter than its stated length, so nothing of it may be stored,
    // although cDevice arrived whole.
    browser.Send(kPath, "application/x-www-form-urlencoded", body, /*length=*/body.size() + 1);
    EXPECT_EQ(ReadSetting(kDevice), "");
}

TEST_F(RequestRoad, AnUploadArrivesByteForByte) {
    // The length is given because the zero byte would end the string at "%41+". The rest imitates
    // boundaries, form fields and part headers, which must pass as plain data.
    const std::string tricky =
        std::string("%41+\0\r\n--\r\n\r\n", 13) + "&Operation=Submit&cDoor=x&Content-Type filename=\"\n";
    // 20470: the line that ends the file starts in one piece of the body and ends in the next.
    for (const size_t size : {0, 1, 9900, 9950, 10240, 20470, 300000}) {
        std::string data;
        while (data.size() < size) data += tricky;
        ASSERT_EQ(browser.Upload(kPath, "Kind", "a%41.b", data).Result(), "1") << size;
        EXPECT_TRUE(Probe::fileData == data) << size;
        EXPECT_EQ(Probe::fileSize, data.size());
        EXPECT_FALSE(util::Exists(Probe::filePath)) << "the spooled file outlived the upload";
    }
    EXPECT_EQ(Probe::fileName, "a%41.b");
    EXPECT_EQ(Probe::fileKind, "Kind");

    // Refused uploads: a file name of two characters, a plain form without a file, a file with no
    // closing boundary, and a body that ends before its stated length.
    EXPECT_EQ(browser.Upload(kPath, "Kind", "ab", "data").Result(), "-1");
    EXPECT_EQ(browser.Post(kPath, {{"DestUpFile", "Kind"}}, "Upload").Result(), "-1");
    const std::string head = "--b\r\n\r\n&Operation=Upload&\r\n--b\r\nfilename=\"abc\"\r\nContent-Type: x\r\n\r\n";
    EXPECT_EQ(browser.Send(kPath, "multipart/form-data; boundary=b", head + "never closed").Result(), "-1");
    EXPECT_EQ(browser.Send(kPath, "multipart/form-data; boundary=b", head + std::string(20000, 'x'), 30000).Result(),
              "-1");
}

// An upload larger than its page takes is refused before it is read, and one that /tmp has no room for is told so.
TEST_F(RequestRoad, AnUploadTooLargeForItsPageOrForTheDiskIsToldAsSuch) {
    ASSERT_EQ(browser.Upload(kPath, "Small", "small.bin", std::string(100, 'x')).Result(), "1");
    // Cleared after the good upload, so that data found later can only come from a refused one.
    Probe::fileData.clear();
    EXPECT_EQ(browser.Upload(kPath, "Small", "small.bin", std::string(101, 'x')).Result(), "-27");
    // Only its length is known: the rest of the body need not even be there.
    const std::string head =
        "--b\r\n\r\n&Operation=Upload&DestUpFile=Small&\r\n--b\r\nfilename=\"abc\"\r\nContent-Type: x\r\n\r\n";
    // 80 << 20 announces 80 MiB while some 20000 bytes are sent. The answer is -27 and not the -1
    // of a body cut short, so the length was judged first.
    EXPECT_EQ(browser.Send(kPath, "multipart/form-data; boundary=b", head + std::string(20000, 'x'), 80 << 20).Result(),
              "-27");
    EXPECT_EQ(Probe::fileData, "") << "the page was handed a file";

    FillTmp();
    // "Kind" has no limit of its own, so only the full disk can refuse this one.
    EXPECT_EQ(browser.Upload(kPath, "Kind", "big.bin", std::string(1 << 20, 'x')).Result(), "-28");
    EXPECT_EQ(Probe::fileData, "");
    EXPECT_EQ(Shell("find /tmp -name upload"), "") << "what was spooled was left behind";
}

TEST_F(RequestRoad, TheDeviceStatusHoldsRequestsBack) {
    struct Case {
        int status;
        const char* body;
        const char* key;
        const char* value;
    };
    // Each row is a status, a post, and a value that the reply must then hold. Under 2 the page
    // can still be viewed but not saved, under 3 even viewing is held back. "(missing)" is what a
    // reply gives for a value it lacks: divExportConfig never reached the page, divExportLog did.
    constexpr Case kCases[] = {
        {2, "Operation=None", "Unmapped", ""},
        {2, "Operation=Submit&cDoor=x", "PhoneUsing", "1"},
        {2, "Operation=AECSetting&cDevice=x", "UploadFileResult", "0"},
        {2, "Operation=GetDivContent&DivName=divReboot", "PhoneUse_Div", "true"},
        {3, "Operation=None", "PhoneUsing", "4"},
        {3, "Operation=Delete&cDoor=x", "PhoneUsing", "4"},
        {3, "Operation=GetDivContent&DivName=divExportConfig", "Asked_Div", "(missing)"},
        {3, "Operation=GetDivContent&DivName=divExportLog", "Asked_Div", "divExportLog"},
        {4, "Operation=Submit&cDoor=x", "PhoneUsing", "2"},
        {5, "Operation=CreateSession", "PhoneUsing", "2"},
        {5, "Operation=GetDivContent&DivName=any", "Asked_Div", "any"},
        {6, "Operation=GetDivContent&DivName=divUpgradeStatus", "PhoneUsing", "3"},
        {7, "Operation=ModifyBasePIN&cDevice=y", "PhoneUsing", "5"},
    };
    for (const auto& [status, body, key, value] : kCases) {
        // Back to Free first, so that no row depends on the one before it.
        SetDeviceStatus(DeviceStatus::Free);
        WriteNumber(setting::kDeviceStatus, status);
        EXPECT_EQ(browser.PostBody(kPath, body)[key], value) << status << " " << body;
    }
    // Several rows posted cDoor, and none of them may have stored it.
    EXPECT_EQ(ReadSetting(kDoor), "");

    SetDeviceStatus(DeviceStatus::Talking);
    browser.Post(kPath, {{"cDoor", "x"}});
    // The held-back post is told in the next view, and the one after that is the ordinary page
    // again.
    EXPECT_EQ(browser.Get(kPath)["PhoneUsing"], "1") << "the view that follows a held-back post";
    EXPECT_TRUE(browser.Get(kPath).Has("Door"));
}

}  // namespace
