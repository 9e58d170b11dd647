// Who gets in.
#include "framework/http/replies.h"
#include "framework/messages/msg_action.h"
#include "framework/security/digests.h"
#include "framework/security/web_accounts.h"
#include "framework/sessions/session_manager.h"
#include "framework/shell/common_data.h"
#include "platform/store/live_settings.h"
#include "tests/support/web_test.h"

namespace {

using ::testing::StartsWith;

constexpr const char* kLift = "id=130&id=5";
constexpr const char* kAccounts = "id=7&id=1";
constexpr const char* kFirmware = "id=6&id=1";
constexpr Address kServerIP{Section::Door, 257};

class Admission : public WebTest {
protected:
    // The session that a browser gets for following a reboot.
    static Browser WithTemporarySession() {
        Browser poller;
        poller.cookies = "SessionId=" + poller.Fragment(kFirmware, "divRebootStatus")["SessionIdNow"];
        return poller;
    }

    static void Tick(int times) {
        for (int i = 0; i < times; ++i) CHttpSessionManager::OnTimer();
    }

    Reply ChangePassword(const std::string& user, const std::string& current, const std::string& path = kAccounts) {
        return stranger.Post(path, {{"cUserName", user}, {"cCurrentPasswd", current}, {"cNewPasswd", "new secret"}},
                             "ModifyPwd");
    }

    Browser stranger;
};

TEST_F(Admission, LoginShowsTheHomePageOrTheDestination) {
    const Reply home = stranger.LogIn();
    EXPECT_THAT(home["SessionIdNow"], testing::MatchesRegex("[0-9a-zA-Z]{16}"));
    EXPECT_EQ(home["CurUserType"], "admin");
    EXPECT_TRUE(home.Has("FirmwareVersion"));

    const std::string digest = MD5Encrypt(Browser::kFirstPassword);
    Browser other;
    const std::string destination = other.Get(kLift)["DestURL"];
    EXPECT_EQ(destination, "id`C130`Bid`C5");
    other.cookies = "UserName=admin; Password=" + digest;
    EXPECT_TRUE(other.Post("id=8", {{"DestURL", destination}}, "CreateSession").Has("LiftFloorUrl"));

    stranger.Get("id=1");
    for (const std::string& secret : {home["SessionIdNow"], digest}) EXPECT_THAT(Log(), Not(HasSubstr(secret)));
}

TEST_F(Admission, AccountsThatMayAndMayNotLogIn) {
    const auto logsIn = [](const std::string& user, const std::string& password) {
        Browser visitor;
        visitor.address = RandomText(8, "0123456789");
        return visitor.LogIn(user, password).Has("SessionIdNow");
    };
    EXPECT_FALSE(logsIn("Admin", Browser::kFirstPassword));
    EXPECT_FALSE(logsIn("admin", ""));
    EXPECT_FALSE(logsIn("user", Browser::kFirstPassword)) << "switched off";
    WriteNumber(setting::kSecondWebAccountEnabled, 1);
    EXPECT_TRUE(logsIn("user", Browser::kFirstPassword));

    WriteSetting(setting::kSecondWebAccount, "a b&c");
    WriteSetting(setting::kSecondWebAccount + 1, "");
    EXPECT_TRUE(logsIn("a b&c", ""));
    EXPECT_FALSE(logsIn("a b&c", "x"));
    WriteSetting(setting::kSecondWebAccount, "");
    EXPECT_FALSE(logsIn("", ""));

    const std::string hash = WebAccount::HashPassword("hashed");
    WriteSetting(setting::kFirstWebAccount + 1, hash);
    EXPECT_TRUE(logsIn("admin", "hashed"));
    EXPECT_FALSE(logsIn("admin", hash));
}

TEST_F(Admission, ThreeFailuresLockAnAddressWhileItKeepsTrying) {
    const auto fail = [&] { return stranger.LogIn("admin", "wrong")["LoginStatus"]; };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fail(), "-1");
        AdvanceClock(100);
    }
    EXPECT_FALSE(stranger.LogIn().IsLoginPage()) << "no three lay within 180 s";

    for (int i = 0; i < 3; ++i) EXPECT_EQ(fail(), "-1") << "the log-in cleared the count";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stranger.LogIn()["LoginStatus"], "-2");
        AdvanceClock(170);
    }
    Browser neighbour;
    neighbour.address = "192.0.2.51";
    EXPECT_FALSE(neighbour.LogIn().IsLoginPage());
    AdvanceClock(11);
    EXPECT_FALSE(stranger.LogIn().IsLoginPage());
}

TEST_F(Admission, WithoutALoginNothingIsShownStoredOrSent) {
    const std::string known = std::string("&cUserName=admin&cCurrentPasswd=") + Browser::kFirstPassword;
    const std::vector<std::pair<std::string, std::string>> kRequests = {
        {kLift, ""},
        {std::string(kLift) + "&Operation=Submit&cServerIP=x", ""},
        {"id=8&DestURL=id`C130`Bid`C5", ""},
        {kLift, "Operation=Submit&cServerIP=x"},
        {kLift, "Operation=Delete&cServerIP=x"},
        {kLift, "Operation=AECSetting&cServerIP=x"},
        {kLift, "Operation=ModifyBasePIN&cServerIP=x"},
        {kLift, "Operation=Submit&Operation=PhoneUse&cServerIP=x"},
        {kLift, "Operation=ModifyPwd&cServerIP=x" + known},
        {"id=77", "Operation=ModifyPwd&DestURL=id`C130`Bid`C5" + known},
        {kAccounts, "Operation=ModifyPwd&cSessionTimeOutValue=1&cUserAccountStatus=1&cSystemPassword=1" + known},
        {"id=1&id=8", "Operation=Submit&cWebLanguage=9&cTimeZone=5&cPrimaryNTPServer=x"},
        {kFirmware, "Operation=Upgrade"},
        {kFirmware, "Operation=GetDivContent&DivName=divStartUpgrade"},
        {kFirmware, "Operation=GetDivContent&DivName=divReboot"},
        {kFirmware, "Operation=GetDivContent&DivName=divResetFactory"},
        {kFirmware, "Operation=GetDivContent&DivName=divRebootStatus&DestURL=id`C3`Bid`C1"},
        {"id=6&id=2", "Operation=GetDivContent&DivName=divExportConfigUnencry"},
        {"id=3&id=1", "Operation=GetDivContent&DivName=divUpgradeStatus"},
        {"id=11", "Operation=GetDivContent"},
        {"id=11", "Operation=GetDivContent&DivName=divCheckPhoneStatus"},
        {"id=9", "Operation=ForceReboot"},
        {"keydown=1", ""},
        {"action=Reboot", ""},
        {"action=OpenDoor&keyup=1", ""},
        {"action=LedAction&action=Reboot", ""},
    };
    const Browser poller = WithTemporarySession();
    for (const int status : {0, 2, 3, 4, 5}) {
        SetDeviceStatus(DeviceStatus::Free);
        WriteNumber(setting::kDeviceStatus, status);
        const auto settings = store::live::All();
        for (const Browser& who : {stranger, poller}) {
            for (const auto& [query, body] : kRequests) {
                const Reply reply = who.Send(query, body.empty() ? "" : "application/x-www-form-urlencoded", body);
                SCOPED_TRACE(testing::Message()
                             << "status " << status << ", " << who.cookies << ": " << query << " " << body);
                EXPECT_TRUE(reply.IsLoginPage() || reply.Has("InvalidFlag") || reply.Has("PhoneUsing") ||
                            reply["SingleResult"] == "-1");
                EXPECT_FALSE(reply.Has("LiftFloorUrl") || reply.Has("Status_Div") || reply.Has("UserNameList"));
                EXPECT_THAT(bus.Take(), IsEmpty());
                EXPECT_TRUE(store::live::All() == settings);
            }
        }
    }
}

TEST_F(Admission, AnotherSiteMayLinkToPagesButActsForNobody) {
    constexpr const char* kOwnOrigin = "HTTP_ORIGIN=http://127.0.0.1:8080";
    constexpr const char* kHost = "HTTP_HOST=127.0.0.1:8080";
    const struct {
        std::vector<std::string> headers;
        bool own;
    } kSenders[] = {
        {{"HTTP_SEC_FETCH_SITE=same-origin"}, true},
        {{"HTTP_SEC_FETCH_SITE=none"}, true},  // typed in, or a bookmark
        {{}, true},                            // a program, or an older browser's page view
        {{kOwnOrigin, kHost, "REQUEST_SCHEME=http"}, true},
        {{"HTTP_ORIGIN=https://Door.Example", "HTTP_HOST=door.example", "HTTPS=on"}, true},
        {{"HTTP_SEC_FETCH_SITE=same-site", kOwnOrigin, kHost}, false},  // another port of the same address
        {{"HTTP_SEC_FETCH_SITE=cross-site"}, false},
        {{"HTTP_ORIGIN=http://127.0.0.1:9000", kHost, "REQUEST_SCHEME=http"}, false},
        {{kOwnOrigin, kHost, "REQUEST_SCHEME=https"}, false},
        {{kOwnOrigin, "REQUEST_SCHEME=http"}, false},
        {{"HTTP_ORIGIN=null", kHost}, false},
    };
    const std::string known = std::string("&cUserName=admin&cCurrentPasswd=") + Browser::kFirstPassword;
    const std::vector<std::pair<std::string, std::string>> kActs = {
        {std::string(kLift) + "&Operation=ForceReboot", ""},
        {std::string(kLift) + "&PingDestination=192.0.2.1", ""},
        {std::string(kFirmware) + "&Operation=GetDivContent&DivName=divReboot", ""},
        {kLift, "Operation=Submit&cServerIP=x"},
        {kLift, "Operation=None&cServerIP=x"},
        {kAccounts, "Operation=ModifyPwd&cNewPasswd=new" + known},
        {"id=1&id=8", "cWebLanguage=1"},
        {"id=8", "Operation=CreateSession"},
        {"keydown=1", ""},
        {"action=OpenDoor", ""},
        {"action=Encrypt&UserName=a&Password=b", ""},
    };
    util::ReplaceFile("/config/Custom/Lang/Web/ClientTestLang.js", "var LANG = {};");
    for (const auto& [headers, own] : kSenders) {
        Browser sender = browser;
        sender.headers = headers;
        SCOPED_TRACE(testing::Message() << testing::PrintToString(headers));
        EXPECT_TRUE(sender.Get(kLift).Has("LiftFloorUrl")) << "a page view, from anywhere";
        EXPECT_TRUE(sender.MayFetch("/download/config.tgz") == own);
        Browser stranger = sender;
        stranger.cookies = "UserName=admin; Password=" + MD5Encrypt(Browser::kFirstPassword);
        if (own) {
            EXPECT_EQ(sender.Post(kLift, {{"cServerIP", "192.0.2.9"}}).Result(), "0");
            EXPECT_EQ(ReadSetting(kServerIP), "192.0.2.9");
            WriteSetting(kServerIP, "");
            EXPECT_TRUE(stranger.Post("id=8", {}, "CreateSession").Has("SessionIdNow"));
            bus.Take();
            continue;
        }
        const auto settings = store::live::All();
        for (const auto& [query, body] : kActs) {
            const Reply reply = sender.Send(query, body.empty() ? "" : "application/x-www-form-urlencoded", body);
            SCOPED_TRACE(testing::Message() << query << " " << body);
            EXPECT_EQ(reply.text, kForbidden);
            EXPECT_THAT(bus.Take(), IsEmpty());
            EXPECT_TRUE(store::live::All() == settings);
        }
        EXPECT_EQ(sender.Upload("id=130&id=23", "Config", "config.tgz", "data").text, kForbidden);
        EXPECT_EQ(sender.PostFile(kFirmware, "&Operation=Upgrade&", "image.rom", "data").text, kForbidden);
        EXPECT_EQ(stranger.Post("id=8", {}, "CreateSession").text, kForbidden) << "nor may it log the browser in";
        EXPECT_EQ(GetCommonDataControl()->GetPingDestination(), "");
        EXPECT_EQ(CIPCMsgAction::s_iRebootCheck, RebootCheck::Idle);
    }
    EXPECT_TRUE(browser.Get(kLift).Has("LiftFloorUrl")) << "the session lives on";
    EXPECT_FALSE(Browser().MayFetch("/download/config.tgz"));
}

// A link opened from a mail, which redirects to a fragment, carries the session cookie and often no header that tells
// where it came from. Only the mark of the interface's own scripts tells.
TEST_F(Admission, WhatActsForASessionOrTriesAPasswordComesFromTheOwnScripts) {
    Browser link = browser;
    link.script = false;
    EXPECT_TRUE(link.Get(kLift).Has("LiftFloorUrl")) << "a page view";
    EXPECT_TRUE(link.MayFetch("/download/config.tgz"));

    const std::vector<std::pair<std::string, std::string>> kActs = {
        {std::string(kFirmware) + "&Operation=GetDivContent&DivName=divReboot", ""},
        {std::string(kFirmware) + "&Operation=GetDivContent&DivName=divResetFactory", ""},
        {std::string(kLift) + "&Operation=ForceReboot", ""},
        {std::string(kLift) + "&Operation=None", ""},
        {std::string(kLift) + "&PingDestination=192.0.2.1", ""},
        {kLift, "Operation=Submit&cServerIP=x"},
        {kLift, "cServerIP=x"},
        {"id=1&id=8", "cWebLanguage=1"},
        {"keydown=1", ""},
        {"action=Reboot", ""},
        {"action=Encrypt&UserName=a&Password=b", ""},
    };
    const auto settings = store::live::All();
    const auto refuses = [&](const Reply& reply) {
        const bool refused = reply.text == kForbidden;
        EXPECT_THAT(bus.Take(), IsEmpty());
        EXPECT_TRUE(store::live::All() == settings);
        return refused;
    };
    for (const auto& [query, body] : kActs) {
        EXPECT_TRUE(refuses(link.Send(query, body.empty() ? "" : "application/x-www-form-urlencoded", body)))
            << query << " " << body;
    }
    EXPECT_TRUE(refuses(link.Upload("id=130&id=23", "Config", "config.tgz", "data")));
    EXPECT_TRUE(refuses(link.PostFile(kFirmware, "&Operation=Upgrade&", "image.rom", "data")));
    EXPECT_EQ(GetCommonDataControl()->GetPingDestination(), "");
    EXPECT_EQ(CIPCMsgAction::s_iRebootCheck, RebootCheck::Idle);

    // Guesses that a page elsewhere has the browser send count for nothing.
    stranger.script = false;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(refuses(stranger.LogIn("admin", "guess")));
        EXPECT_TRUE(refuses(ChangePassword("admin", "guess")));
    }
    stranger.script = true;
    EXPECT_EQ(stranger.LogIn("admin", "guess")["LoginStatus"], "-1") << "the first failure";
    EXPECT_FALSE(stranger.LogIn().IsLoginPage());

    // Other systems open the door with their own code. A browser's session then counts for nothing.
    util::WriteFile("/tmp/selftestd_testing", "");
    EXPECT_THAT(link.Send("action=OpenDoor&UserName=door&Password=1").text, HasSubstr("Wrong Password"));
    WriteNumber({Section::Door, 176}, 1);
    EXPECT_EQ(link.Send("action=OpenDoor&UserName=door&Password=1").text, kForbidden) << "it needs one now";
    util::Remove("/tmp/selftestd_testing");
    EXPECT_TRUE(browser.Get(kLift).Has("LiftFloorUrl")) << "the session lives on";
}

TEST_F(Admission, TheReplySetsTheSessionCookieWhichNoScriptCanRead) {
    constexpr const char* kFlags = "; Path=/; HttpOnly; SameSite=Strict";
    const Reply failed = stranger.LogIn("admin", "wrong");
    EXPECT_THAT(failed.text, Not(HasSubstr("Set-Cookie")));

    const Reply home = stranger.LogIn();
    EXPECT_THAT(home.text, StartsWith("Set-Cookie: SessionId=" + home["SessionIdNow"] + kFlags + "\r\nContent-Type"));
    Browser secure;
    secure.headers = {"HTTPS=on"};
    const Reply overHttps = secure.LogIn();
    EXPECT_THAT(overHttps.text,
                StartsWith("Set-Cookie: SessionId=" + overHttps["SessionIdNow"] + kFlags + "; Secure\r\n"));
    secure.headers = {"REQUEST_SCHEME=https"};
    secure.cookies += "; LogOutCookieFlag=1";
    EXPECT_THAT(secure.Get("id=1").text,
                StartsWith(std::string("Set-Cookie: SessionId=") + kFlags + "; Secure; Max-Age=0\r\nContent-Type"));
    stranger.cookies += "; LogOutCookieFlag=1";
    EXPECT_THAT(stranger.Get("id=1").text,
                StartsWith(std::string("Set-Cookie: SessionId=") + kFlags + "; Max-Age=0\r\nContent-Type"));

    Browser poller;
    const Reply poll = poller.Fragment(kFirmware, "divRebootStatus");
    EXPECT_THAT(poll.text, StartsWith("Set-Cookie: SessionId=" + poll["SessionIdNow"] + kFlags + "\r\n"))
        << "the session that follows a reboot";
}

// A page that shows a status asks for it every second or so, on its own.
TEST_F(Admission, APagesOwnPollsKeepNoSessionAlive) {
    constexpr const char* kRelays = "id=130&id=1";
    CHttpSessionManager::GetInstance()->SetMaxInactiveInterval(60);
    Browser page = browser;
    page.headers = {"HTTP_X_PAGE_POLL=1"};
    const auto lives = [](const Browser& who) {
        return CHttpSessionManager::GetInstance()->IsLoggedIn(who.cookies.substr(sizeof "SessionId"));
    };
    AdvanceClock(40);
    EXPECT_TRUE(page.Fragment(kRelays, "divRelayStatus").Has("RelayStatus_Div"));
    AdvanceClock(21);
    Tick(3);
    EXPECT_FALSE(lives(browser));
    EXPECT_TRUE(page.Fragment(kRelays, "divRelayStatus").Has("InvalidFlag")) << "the page sees that it ended";

    browser.LogIn();
    AdvanceClock(40);
    EXPECT_TRUE(browser.Fragment(kRelays, "divRelayStatus").Has("RelayStatus_Div")) << "what a person asks for";
    AdvanceClock(21);
    Tick(3);
    EXPECT_TRUE(lives(browser));
}

TEST_F(Admission, StatusPollsGetOneTemporarySessionBetweenLogins) {
    const Reply first = stranger.Fragment(kFirmware, "divCheckPhoneStatus");
    EXPECT_EQ(first["CheckPhoneStatus_Div"], "0");
    EXPECT_TRUE(first.Has("SessionIdNow"));
    EXPECT_FALSE(CHttpSessionManager::GetInstance()->IsLoggedIn(first["SessionIdNow"]));

    browser.Get("id=1");
    EXPECT_FALSE(stranger.Fragment(kFirmware, "divRebootStatus").Has("SessionIdNow")) << "another browser's session";
    browser.LogIn();
    EXPECT_TRUE(stranger.Fragment(kFirmware, "divUpgradeStatus").Has("SessionIdNow"));
}

TEST_F(Admission, APasswordCanBeChangedWithoutALoginUnderTheGuard) {
    EXPECT_TRUE(ChangePassword("user", Browser::kFirstPassword).IsLoginPage()) << "switched off";
    EXPECT_TRUE(ChangePassword("nobody", "").IsLoginPage());
    EXPECT_TRUE(ChangePassword("admin", "wrong").IsLoginPage());
    EXPECT_EQ(ChangePassword("admin", Browser::kFirstPassword)["LoginStatus"], "-2");
    EXPECT_EQ(stranger.LogIn()["LoginStatus"], "-2");

    AdvanceClock(181);
    EXPECT_EQ(ChangePassword("admin", Browser::kFirstPassword).Result(), "0");
    EXPECT_FALSE(stranger.LogIn("admin", "new secret").IsLoginPage());
}

TEST_F(Admission, AnyoneMayChooseAListedLanguageAndKeepsTheDestination) {
    util::ReplaceFile("/config/Custom/Lang/Web/ClientTestLang.js", "var LANG = {};");
    const Reply page = stranger.Post("id=1&id=8", {{"cWebLanguage", "1"}, {"cTimeZone", "+5"}, {"DestURL", kLift}});
    EXPECT_EQ(page["WebLanguageList"], "0&English&1&Custom&");
    EXPECT_EQ(page["WebLanguage"], "1");
    EXPECT_EQ(page["DestURL"], "id`C130`Bid`C5");
    EXPECT_THAT(page.text, HasSubstr("../lang/ClientTestLang.js?ver="));
    EXPECT_NE(ReadSetting({Section::Device, 64}), "+5");
}

TEST_F(Admission, AForcedRebootNeedsALoginExceptAfterAFailedUpgrade) {
    // The sandbox's own "reboot" asks init, and there is none here.
    SetDeviceStatus(DeviceStatus::UpgradeFailed);
    EXPECT_EQ(stranger.Post("id=1", {}, "ForceReboot")["PhoneUsing"], "3");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x3 0 0"));
    AdvanceClock(2);
    EXPECT_TRUE(Eventually([] { return Log().find("force reboot from web") != std::string::npos; }));

    SetDeviceStatus(DeviceStatus::Free);
    EXPECT_TRUE(browser.Post("id=1", {}, "ForceReboot").Has("FirmwareVersion"));
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x3 0 0"));
}

TEST_F(Admission, LoggingOutEndsOnlyThatSession) {
    stranger.LogIn();
    Browser leaver = browser;
    leaver.cookies += "; LogOutCookieFlag=1";
    const size_t logged = Log().size();
    EXPECT_TRUE(leaver.Get("id=1").IsLoginPage());
    EXPECT_THAT(Log().substr(logged), Not(HasSubstr("desOperation="))) << "the road ends with the log-out";
    EXPECT_TRUE(browser.Get("id=1").IsLoginPage());
    EXPECT_FALSE(stranger.Get("id=1").IsLoginPage());
}

TEST_F(Admission, AnIdleSessionEndsOnTheThirdTick) {
    const auto lives = [](const Browser& who) {
        return CHttpSessionManager::GetInstance()->IsLoggedIn(who.cookies.substr(sizeof "SessionId"));
    };
    AdvanceClock(14401);
    Tick(2);
    EXPECT_FALSE(browser.Get("id=1").IsLoginPage());
    Tick(1);

    AdvanceClock(14401);
    pcap_thread_status = 1;
    Tick(5);
    pcap_thread_status = 0;
    AdvanceClock(14401);
    SetDeviceStatus(DeviceStatus::UpgradeFailed);
    Tick(5);
    SetDeviceStatus(DeviceStatus::Free);
    AdvanceClock(14401);
    Receive(Message::SystemEvent, 3);  // the clock was synchronised
    Tick(5);

    AdvanceClock(14401);
    Tick(2);
    EXPECT_TRUE(lives(browser));
    Tick(1);
    EXPECT_FALSE(lives(browser));
}

TEST_F(Admission, TheTimerLeavesASessionThatARequestIsUsing) {
    CHttpSessionManager& sessions = *CHttpSessionManager::GetInstance();
    const CHttpSession* session = sessions.FindSession(sessions.CurSessionId());
    AdvanceClock(14401);
    Tick(5);
    EXPECT_EQ(session->GetCurUserName(), "admin");
    sessions.EndRequest();
    Tick(3);
    EXPECT_EQ(CurrentSession(), nullptr);
}

}  // namespace
