#include <dlfcn.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cstddef>

#include "framework/http/escaping.h"
#include "framework/http/templates.h"
#include "framework/pages/lists.h"
#include "framework/pages/model_base.h"
#include "framework/pages/network_checks.h"
#include "framework/security/certificates.h"
#include "framework/shell/shell_exec.h"
#include "framework/uploads/files.h"
#include "platform/include/util/xml.h"
#include "tests/support/samples.h"
#include "tests/support/web_test.h"

namespace {

TEST(Escaping, RoundTripsAndStopsAtWhatIsNoCode) {
    const std::string text = "`&= \r\n'%/$#+\r-\n`B";
    EXPECT_EQ(fcgiCom::TransForShow(text), "`A`B`C`D`E`F`G`H`I`J`K\r-\n`AB");
    EXPECT_EQ(fcgiCom::ReplaceSelfTrans(fcgiCom::TransForShow(text)), text);
    for (const auto& [escaped, plain] :
         std::map<std::string, std::string>{{"`B`", "&`"}, {"`B`L`B", "&`L`B"}, {"``B", "``B"}}) {
        EXPECT_EQ(fcgiCom::ReplaceSelfTrans(escaped), plain);
    }
}

TEST(Pairs, WhatIsMalformedNamesNothing) {
    EXPECT_THAT(PostedIds("3//x/7a/-1/99999999999/8/9"), ElementsAre(3, -1, 8));
    EXPECT_THAT(PostedFields("a//c", 4), ElementsAre("a", "", "", ""));
    EXPECT_EQ(PostedRow("cRow9", "cRow", 10), 9);
    for (const char* name : {"cRow10", "cRow-1", "cRow4294967296", "xRow1"})
        EXPECT_EQ(PostedRow(name, "cRow", 10), std::nullopt);
}

TEST(Lists, ACellCannotShiftItsColumn) {
    Columns columns("ID", "Name");
    columns.AddRow(1, "Tom & `Jerry' /");
    columns.AddRow(2, "");
    PageValueMap values;
    columns.PutInto(values);
    EXPECT_THAT(std::vector(values.begin(), values.end()),
                ElementsAre(testing::Pair("ID", "1&2&"), testing::Pair("Name", "Tom `B `AJerry' /&&")));

    const std::vector<int> table = {0, 1, 2, 3, 4};
    Pager pager(2);
    for (const auto& [page, rows] : std::map<int, size_t>{{INT_MIN, 0}, {0, 2}, {2, 1}, {3, 0}, {INT_MAX, 0}}) {
        pager.TurnTo(page);
        EXPECT_EQ(pager.Rows(table).size(), rows) << page;
    }
}

TEST(Templates, OnlyWellFormedTagsThatFitAreExpanded) {
    const std::string head = *ReadTemplateFile("head.html");
    const std::string tag = "<FCGI_INCLUDE FILE=head.html>";
    const std::string filler(kMaxPageLength - head.size(), 'x');
    const std::map<std::string, std::string> kPages = {
        {"a<fcgi_include file=x file=head.html>" + tag + "<", "a" + head + head + "<"},
        {"<FCGI_INCLUDE FILE=missing>" + tag, "<FCGI_INCLUDE FILE=missing>" + head},
        {"<FCGI_INCLUDE" + std::string(23, ' ') + "FILE=head.html>", ""},
        {"<FCGI_INCLUDE FILE>", ""},
        {tag + filler, ""},
    };
    for (const auto& [before, after] : kPages) {
        std::string page = before;
        SSIOfHtmlBuf(page);
        EXPECT_TRUE(page == (after.empty() ? before : after)) << before.substr(0, 80);
    }
    std::string page = "<FCGI_INCLUDE FILE=liftControl.html>";
    SSIOfHtmlBuf(page);
    EXPECT_THAT(page, HasSubstr(tag)) << "included text is not searched";
}

TEST(NetworkChecks, MasksAndUsedPorts) {
    EXPECT_TRUE(fcgiCom::CheckSubnetMask("192.168.1.5", "255.255.255.252"));
    EXPECT_FALSE(fcgiCom::CheckSubnetMask("192.168.1.0", "255.255.255.0"));
    for (const char* mask : {"255.0.255.0", "255.255.255.254", "255.255.255.255", "0.0.0.0", "", "x"}) {
        EXPECT_FALSE(fcgiCom::CheckSubnetMask("192.168.1.5", mask)) << mask;
    }
    EXPECT_TRUE(fcgiCom::IsIPAddrStrRaw("::1"));
    for (const char* text : {".1", "1 2"}) EXPECT_FALSE(fcgiCom::IsIPAddrStrRaw(text));

    Shell("/app/bin/world set 17 149 161 17 81 100 17 80 200 0 28 10 0 29 20");
    PageValueMap values;
    fcgiCom::GetUsedPorts(fcgiCom::PortType::Sip, 1, values);
    EXPECT_THAT(*values.begin(), testing::Pair("PortTypeSIP", "161~161&100~200&10~20&5060~5060&5061~5061&"));
}

using Files = WebTest;

// As a store checks a list file: well-formed, under the root "List".
int CheckList(const char* path) {
    pugi::xml_document document;
    return util::ParseXml(document, util::ReadFile(path).value_or(""), "List") ? 0 : -1;
}

// An upload as the road leaves it.
struct UploadFolder {
    util::Scratch folder = util::Scratch::Folder();
};
struct Uploaded : UploadFolder, UploadedFile {
    explicit Uploaded(std::string_view data) : UploadedFile{"name.xml", folder / "upload", data.size()} {
        util::WriteFile(path, data, util::kPrivateFile);
    }
};

TEST_F(Files, ALiveFileIsOnlyReplacedByAWholeGoodOne) {
    constexpr const char* kLive = "/config/Test/List.xml";
    ASSERT_EQ(ReplaceLiveList(kLive, Uploaded("<List/>"), CheckList, -2), 0);
    for (const char* bad : {"", "<Other/>", "<List>"})
        EXPECT_EQ(ReplaceLiveList(kLive, Uploaded(bad), CheckList, -2), -2);
    FillConfig();
    EXPECT_EQ(ReplaceLiveList(kLive, Uploaded("<List><Entry/></List>"), CheckList, -2), result::kNoRoom);
    EXPECT_EQ(ReplaceLiveList(kLive, Uploaded("<Other/>"), CheckList, -2), -2) << "no room was needed to refuse it";
    EXPECT_EQ(Shell("cd /config/Test; stat -c '%n %a' *; cat *"), "List.xml 600\n<List/>");
}

TEST_F(Files, AStagedUploadStaysInItsFolderAndGoesAway) {
    EXPECT_FALSE(StagedUpload::Named("../Messages", Uploaded("x")));
    std::string path;
    {
        const auto staged = StagedUpload::Named("Messages", Uploaded("secret"));
        path = staged.Path();
        EXPECT_EQ(util::ReadFile(path), "secret");
        EXPECT_NE(path, "/tmp/Messages");
    }
    EXPECT_FALSE(util::Exists(path.substr(0, path.rfind('/'))));
}

TEST_F(Files, AFailedExportLeavesNoEarlierOne) {
    for (const auto exportFile : {ExportPacked, ExportCopy}) {
        EXPECT_EQ(exportFile("/tmp/camera", "Name"), "/download/Name");
        EXPECT_EQ(exportFile("/tmp/missing", "Name"), "");
        EXPECT_THAT(util::ListFolder(kDownloadFolder), IsEmpty());
    }
}

using Saves = WebTest;

// What another process applies at once, it is told only once the save has worked.
TEST_F(Saves, NothingOfAPostThatCannotBeSavedIsPutInForce) {
    const struct {
        const char* path;
        std::vector<Pair> pairs;
    } kPosts[] = {
        {"id=130&id=7", {{"cLedIdleColorOn", "1"}}},
        {"id=130&id=4", {{"cWiegandType", "1"}, {"cWiegandMode", "1"}}},
        {"id=130&id=11", {{"cPhotoresistor", "40"}, {"cTamper_Enable", "1"}, {"cRemoteDebugServerEnable", "1"}}},
        {"id=130&id=6", {{"cDisplayType", "1"}}},
        {"id=4&id=1", {{"cWebLanguage", "0"}, {"cLCDLanguage", "0"}}},
        {"id=6&id=2", {{"cRemoteSystemServer", "10.0.0.2"}}},
    };
    FillConfig();
    for (const auto& [path, pairs] : kPosts) {
        EXPECT_EQ(browser.Post(path, pairs).Result(), "-1") << path;
        EXPECT_THAT(bus.Take(), IsEmpty()) << path;
    }
}

TEST(ShellRunner, DeliversAllOutputBeforeItsEnd) {
    std::string output;
    ProcessShellExec runner;
    runner.SetExecOutputCb([&](ProcessShellExec::Report report, std::string_view text) {
        EXPECT_LE(text.size(), 4096U);
        output += report == ProcessShellExec::Report::Ended ? "<end>" : text;
    });
    EXPECT_EQ(runner.Exec("head -c 100000 /dev/zero | tr '\\0' x; printf y >&2; exit 3", true, true), 3);
    EXPECT_TRUE(output == std::string(100000, 'x') + "y<end>");
    EXPECT_EQ(runner.Exec("kill -9 $$", true, false), -1);
}

TEST(ShellRunner, AShellThatCannotStartEndsWith127) {
    const std::string tooLong = "true " + std::string(256 * 1024, ' ');  // longer than an argument may be
    ProcessShellExec runner;
    for (const bool capture : {false, true}) {
        EXPECT_EQ(runner.Exec(tooLong, true, capture), ProcessShellExec::kShellNotStarted);
        EXPECT_EQ(runner.Exec("true", true, capture), 0);
    }
}

// Makes every new process or thread of the calling thread fail as a full process table does, for that thread's life.
void RefuseNewProcesses() {
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone3, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EAGAIN),
    };
    const sock_fprog filter{std::size(program), program};
    ASSERT_EQ(prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0), 0);
    ASSERT_EQ(syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter), 0);
}

TEST(ShellRunner, AFailedForkGivesMinusOne) {
    std::thread([] {
        RefuseNewProcesses();
        ProcessShellExec runner;
        for (const bool capture : {false, true}) EXPECT_EQ(runner.Exec("true", true, capture), -1) << capture;
    }).join();
}

TEST(ShellRunner, KillEndsTheCommandsChildrenToo) {
    ProcessShellExec runner;
    runner.Exec("sleep 1000 & touch /tmp/started; wait", false, true);
    ASSERT_TRUE(Eventually([] { return util::Exists("/tmp/started"); }));
    runner.Kill();
    runner.Wait();  // the child holds the pipe open for as long as it lives
}

TEST(Certificates, ARehashRemovesEveryLinkBelowTheFolder) {
    const std::string folder = "/tmp/certificates";
    const std::string certificate =
        Sample::Parse(util::ReadFile(std::string(kSampleFolder) + "client-certificate.pem").value_or("")).data;
    ASSERT_TRUE(util::MakeFolders(folder + "/older"));
    util::WriteFile(folder + "/a.pem", certificate);
    util::WriteFile(folder + "/older/kept.pem", certificate);
    for (const auto& [target, link] : {std::pair{"a.pem", "/stale.0"},
                                       {"kept.pem", "/older/stale.0"},
                                       {"../a.pem", "/older/up.1"},
                                       {"nothing", "/older/dangling"}}) {
        ASSERT_EQ(symlink(target, (folder + link).c_str()), 0) << link;
    }
    EXPECT_EQ(fcgiCom::rehash_directory(folder), 0);
    const std::string hashed = util::Format("%08lx.0", GetCertSubjectHash(folder + "/a.pem"));
    EXPECT_THAT(util::ListFolder(folder), testing::UnorderedElementsAre(hashed, "a.pem", "older"));
    EXPECT_THAT(util::ListFolder(folder + "/older"), ElementsAre("kept.pem"));
    EXPECT_EQ(util::ReadFile(folder + "/" + hashed), certificate);
}

TEST(Exports, TheCaptureFunctionsHavePlainNames) {
    for (const char* name : {"StartPCAP_Test1", "InitPcap", "StartPcap", "IsCapturing", "NextPacket", "WritePacket",
                             "SetFileHdr", "StopPcap", "DestroyPcap", "print_payload", "print_hex_ascii_line",
                             "pcap_thread_status", "ethDev", "pktType"}) {
        EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
    }
}

}  // namespace
