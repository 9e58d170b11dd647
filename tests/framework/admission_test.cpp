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
// Where the lift page's cServerIP field is stored. The tests read it to see whether a request got
// through.
constexpr Address kServerIP{Section::Door, 257};

// The tests play two browsers against each other: the inherited one, which is logged in, and the
// stranger, which has no session. Copies of either start with the same cookies and then go their
// own way.
class Admission : public WebTest {
protected:
    // The session that a browser gets for following a reboot.
    static Browser WithTemporarySession() {
        Browser poller;
        poller.cookies = SessionCookie(poller.Fragment(kFirmware, "divRebootStatus"));
        return poller;
    }

    // Runs the session timer by hand. An idle session ends on the third run, so tests use three to
    // end one and more than three to show that it stays.
    static void Tick(int times) {
        for (int i = 0; i < times; ++i) CHttpSessionManager::OnTimer();
    }

    // Sent by the stranger, so a wrong current password counts against the stranger's address.
    Reply ChangePassword(const std::string& user, const std::string& current, const std::string& path = kAccounts) {
        return stranger.Post(path, {{"cUserName", user}, {"cCurrentPasswd", current}, {"cNewPasswd", "new secret"}},
                             "ModifyPwd");
    }

    Browser stranger;
};

TEST_F(Admission, LoginShowsTheHomePageOrTheDestination) {
    const Reply home = stranger.LogIn();
    // The size of the literal includes its terminator: 9 letters and 1 make 10, which is just the
    // length of "SessionId=".
    const std::string id = stranger.cookies.substr(sizeof "SessionId");
    EXPECT_THAT(id, testing::MatchesRegex("[0-9a-zA-Z]{16}"));
    EXPECT_EQ(home["SessionIdNow"], "1") << "a script of the page could read the id";
    // The blank line ends the headers. The cookie header has to carry the id, so only the body is
    // searched for it.
    EXPECT_THAT(home.text.substr(home.text.find("\r\n\r\n")), Not(HasSubstr(id)));
    EXPECT_EQ(home["CurUserType"], "admin");
    EXPECT_TRUE(home.Has("FirmwareVersion"));

    const std::string digest = MD5Encrypt(Browser::kFirstPassword);
    Browser other;
    const std::string destination = other.Get(kLift)["DestURL"];
    // The log-in page hands the wanted query back in a coded form, in which "=" becomes "`C" and
    // "&" becomes "`B".
    EXPECT_EQ(destination, "id`C130`Bid`C5");
    // The log-in form passes the name and the MD5 digest of the password as cookies, which this
    // sets by hand to add a destination.
    other.cookies = "UserName=admin; Password=" + digest;
    EXPECT_TRUE(other.Post("id=8", {{"DestURL", destination}}, "CreateSession").Has("LiftFloorUrl"));

    // A request with the new session comes before the log is read, so that its traces are searched
    // too.
    stranger.Get("id=1");
    for (const std::string& secret : {id, digest}) EXPECT_THAT(Log(), Not(HasSubstr(secret)));
}

TEST_F(Admission, AccountsThatMayAndMayNotLogIn) {
    const auto logsIn = [](const std::string& user, const std::string& password) {
        Browser visitor;
        // A random address for each attempt keeps the expected failures from adding up to a lock
        // on one address.
        visitor.address = RandomText(8, "0123456789");
        return visitor.LogIn(user, password).Has("SessionIdNow");
    };
    // Names are compared with their case, and an empty password does not match an account that has
    // one.
    EXPECT_FALSE(logsIn("Admin", Browser::kFirstPassword));
    EXPECT_FALSE(logsIn("admin", ""));
    EXPECT_FALSE(logsIn("user", Browser::kFirstPassword)) << "switched off";
    WriteNumber(setting::kSecondWebAccountEnabled, 1);
    EXPECT_TRUE(logsIn("user", Browser::kFirstPassword));

    // A name with a space and an ampersand has to survive the way through the cookie. The empty
    // password stored with it is a valid one, which only an empty password matches.
    WriteSetting(setting::kSecondWebAccount, "a b&c");
    WriteSetting(setting::kSecondWebAccount + 1, "");
    EXPECT_TRUE(logsIn("a b&c", ""));
    EXPECT_FALSE(logsIn("a b&c", "x"));
    // The stored password is still empty here, so only the rule that an empty name is no account
    // refuses this.
    WriteSetting(setting::kSecondWebAccount, "");
    EXPECT_FALSE(logsIn("", ""));

    const std::string hash = WebAccount::HashPassword("hashed");
    WriteSetting(setting::kFirstWebAccount + 1, hash);
    EXPECT_TRUE(logsIn("admin", "hashed"));
    // A stored hash is compared with the hash of what was typed, so the hash itself does not work
    // as a password.
    EXPECT_FALSE(logsIn("admin", hash));
}

TEST_F(Admission, ThreeFailuresLockAnAddressWhileItKeepsTrying) {
    const auto fail = [&] { return stranger.LogIn("admin", "wrong")["LoginStatus"]; };
    // The failures fall at 0, 100 and 200 s. At the third the first is 200 s old, outside the
    // window of 180 s, so only two count.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fail(), "-1");
        AdvanceClock(100);
    }
    EXPECT_FALSE(stranger.LogIn().IsLoginPage()) << "no three lay within 180 s";

    for (int i = 0; i < 3; ++i) EXPECT_EQ(fail(), "-1") << "the log-in cleared the count";
    // Even the right password gets -2 while the lock holds, and each refused try starts the 180 s
    // anew. The tries fall 0, 170 and 340 s after the lock, so it lasts until 520 s. Without the
    // renewal it would have ended at 180 s.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stranger.LogIn()["LoginStatus"], "-2");
        AdvanceClock(170);
    }
    Browser neighbour;
    // The lock belongs to the address, so another address gets in at 510 s, while the stranger's
    // is still locked.
    neighbour.address = "192.0.2.51";
    EXPECT_FALSE(neighbour.LogIn().IsLoginPage());
    // This brings the clock to 521 s, one second past the end of the lock.
    AdvanceClock(11);
    EXPECT_FALSE(stranger.LogIn().IsLoginPage());
}

TEST_F(Admission, WithoutALoginNothingIsShownStoredOrSent) {
    // The right name and password, which still must not carry along a change to other fields or to
    // a page other than the accounts page.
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
    // A temporary session only follows a reboot, so it is held to the same refusals as no session
    // at all.
    const Browser poller = WithTemporarySession();
    for (const int status : {0, 2, 3, 4, 5}) {
        SetDeviceStatus(DeviceStatus::Free);
        WriteNumber(setting::kDeviceStatus, status);
        // Taken after the status is written, so that the comparison below sees only what the
        // requests change.
        const auto settings = store::live::All();
        for (const Browser& who : {stranger, poller}) {
            for (const auto& [query, body] : kRequests) {
                const Reply reply = who.Send(query, body.empty() ? "" : "application/x-www-form-urlencoded", body);
                SCOPED_TRACE(testing::Message()
                             << "status " << status << ", " << who.cookies << ": " << query << " " << body);
                // A refusal takes one of four shapes, depending on what was asked: the log-in
                // page, an InvalidFlag, a PhoneUsing answer or a result of -1.
                EXPECT_TRUE(reply.IsLoginPage() || reply.Has("InvalidFlag") || reply.Has("PhoneUsing") ||
                            reply["SingleResult"] == "-1");
                // A refusal must not bring page content along with it.
                EXPECT_FALSE(reply.Has("LiftFloorUrl") || reply.Has("Status_Div") || reply.Has("UserNameList"));
                // Take also empties the record, so a message found here belongs to this request.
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
        {{"HTTP_ORIGIN=https://DoorWeb", "HTTP_HOST=doorweb", "HTTPS=on"}, true},
        {{"HTTP_SEC_FETCH_SITE=same-site", kOwnOrigin, kHost}, false},  // another port of the same address
        {{"HTTP_SEC_FETCH_SITE=cross-site"}, false},
        {{"HTTP_ORIGIN=http://127.0.0.1:9000", kHost, "REQUEST_SCHEME=http"}, false},
        {{kOwnOrigin, kHost, "REQUEST_SCHEME=https"}, false},
        {{kOwnOrigin, "REQUEST_SCHEME=http"}, false},
        {{"HTTP_ORIGIN=null", kHost}, false},
    };
    const std::string known = std::string("&cUserName=admin&cCurrentPasswd=") + Browser::kFirstPassword;
    // Each of these would act if it came from an own page: in the query or the body, with an
    // operation or with bare fields, and through the key and action requests.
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
    // One row of senders comes over HTTPS, where only the secure session cookie counts. So the
    // sender carries the cookies of both schemes.
    Browser secure;
    secure.headers = {"HTTPS=on"};
    secure.LogIn();
    for (const auto& [headers, own] : kSenders) {
        Browser sender = browser;
        sender.cookies += "; " + secure.cookies;  // each scheme has a session cookie of its own
        sender.headers = headers;
        SCOPED_TRACE(testing::Message() << testing::PrintToString(headers));
        // Following a link to a page stays possible for all the senders, since it changes nothing.
        EXPECT_TRUE(sender.Get(kLift).Has("LiftFloorUrl")) << "a page view, from anywhere";
        EXPECT_TRUE(sender.MayFetch("/download/config.tgz") == own);
        // Hides the fixture's stranger. This one has the right credential in place of a session,
        // to try the log-in itself.
        Browser stranger = sender;
        stranger.cookies = "UserName=admin; Password=" + MD5Encrypt(Browser::kFirstPassword);
        if (own) {
            EXPECT_EQ(sender.Post(kLift, {{"cServerIP", "192.0.2.9"}}).Result(), "0");
            EXPECT_EQ(ReadSetting(kServerIP), "192.0.2.9");
            // The accepted change is undone and its messages are taken away, so that the next
            // sender starts from the same state.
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
        // Uploads come in another body format than the forms above, so they are tried separately.
        EXPECT_EQ(sender.Upload("id=130&id=23", "Config", "config.tgz", "data").text, kForbidden);
        EXPECT_EQ(sender.PostFile(kFirmware, "&Operation=Upgrade&", "image.rom", "data").text, kForbidden);
        EXPECT_EQ(stranger.Post("id=8", {}, "CreateSession").text, kForbidden) << "nor may it log the browser in";
        const std::vector<Pair> change = {
            {"cUserName", "admin"}, {"cCurrentPasswd", Browser::kFirstPassword}, {"cNewPasswd", "new secret"}};
        EXPECT_EQ(Browser(stranger).Post(kAccounts, change, "ModifyPwd").text, kForbidden) << "nor change a password";
        // A ping destination and a pending reboot check show neither in the settings nor on the
        // bus, so they are looked at directly.
        EXPECT_EQ(GetCommonDataControl()->GetPingDestination(), "");
        EXPECT_EQ(CIPCMsgAction::s_iRebootCheck, RebootCheck::Idle);
    }
    EXPECT_TRUE(browser.Get(kLift).Has("LiftFloorUrl")) << "the session lives on";
    EXPECT_FALSE(Browser().MayFetch("/download/config.tgz"));
}

// A page of another name, which the browser has been made to resolve to the device's address, sends that name.
TEST_F(Admission, OnlyTheDevicesOwnNamesReachIt) {
    constexpr Address kDomainName{Section::Status, 18};
    // With a domain name set, the device answers to its host name alone and to both joined:
    // "doorweb" and "doorweb.example.net".
    WriteSetting(kDomainName, "example.net");
    // Accepted are IP addresses, localhost and the device's own names, each with or without a
    // port. IPv6 addresses need both brackets, and a colon must be followed by a number. Names
    // must match as a whole, so a known beginning such as "doorweb." is not enough.
    const struct {
        const char* host;
        bool own;
    } kHosts[] = {
        {"192.0.2.10", true},
        {"127.0.0.1:8080", true},
        {"[::1]:8443", true},
        {"[fe80::1]", true},
        {"localhost:8080", true},
        {"LocalHost", true},
        {"doorweb", true},
        {"DoorWeb:80", true},
        {"doorweb.example.net", true},
        {"doorweb.example.net:8443", true},
        {"evil.test", false},
        {"evil.test:8080", false},
        {"doorweb.evil.test", false},
        {"doorwebx", false},
        {"doorweb.example.net.evil", false},
        {"localhost.evil.test", false},
        {"::1", false},
        {"[::1", false},
        {"[evil.test]", false},
        {"127.0.0.1:", false},
        {"127.0.0.1:x", false},
        {"1.2.3.4.5", false},
        {"", true},  // HTTP/1.0 needs none, and a browser always sends one
    };
    util::WriteFile("/tmp/selftestd_testing", "");  // door requests are answered without the phone process
    for (const auto& [host, own] : kHosts) {
        SCOPED_TRACE(host);
        Browser visitor = browser;
        visitor.host = host;
        visitor.headers = {std::string("HTTP_HOST=") + host};
        // The names share one address, which makes failures add up if they count at all.
        visitor.address = "192.0.2.77";
        EXPECT_EQ(visitor.MayFetch("/download/config.tgz"), own);
        const auto settings = store::live::All();
        // Covers the ways in: a page view, a change, a status poll, a door request, a language
        // choice and a log-in.
        const std::vector<Reply> replies = {
            visitor.Get("id=130&id=5"),
            visitor.Post(kLift, {{"cServerIP", "192.0.2.9"}}),
            visitor.Fragment(kFirmware, "divCheckPhoneStatus"),
            visitor.Send("action=OpenDoor&UserName=door&Password=1"),
            visitor.Post("id=1&id=8", {{"cWebLanguage", "1"}}),
            visitor.LogIn("admin", "wrong"),
        };
        if (own) {
            EXPECT_TRUE(replies[0].Has("LiftFloorUrl"));
            EXPECT_EQ(replies[1].Result(), "0");
            WriteSetting(kServerIP, "");
            // The last entry, the empty host, follows a run of refused names with no clock step in
            // between. Had their log-ins counted, it would get -2 here.
            EXPECT_EQ(replies[5]["LoginStatus"], "-1");
            // Each accepted name costs one failed log-in. Stepping past the window of 180 s keeps
            // these from adding up to a lock.
            AdvanceClock(181);
            bus.Take();
            continue;
        }
        for (const Reply& reply : replies) EXPECT_EQ(reply.text, kMisdirected);
        EXPECT_THAT(bus.Take(), IsEmpty());
        EXPECT_TRUE(store::live::All() == settings);
    }
    util::Remove("/tmp/selftestd_testing");
    // Refused log-ins counted for nothing.
    Browser neighbour;
    neighbour.address = "192.0.2.77";
    // Two failures stay below the three that lock, so the right password still works afterwards.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(neighbour.LogIn("admin", "wrong")["LoginStatus"], "-1");
    EXPECT_FALSE(neighbour.LogIn().IsLoginPage());

    // A name that only begins like the device's is someone else's, whatever the device is called.
    WriteSetting(kDomainName, "");
    WriteSetting(setting::kHostName, "frontdoor");
    // Once another host name is set, "doorweb" no longer belongs to the device. With the domain
    // name empty, the joined name does not either.
    for (const auto& [host, own] :
         {std::pair{"frontdoor", true}, {"doorweb", false}, {"frontdoor.example.net", false}}) {
        browser.host = host;
        EXPECT_EQ(browser.Get(kLift).Has("LiftFloorUrl"), own) << host;
    }
}

TEST_F(Admission, OnlyGetHeadAndPostAreServed) {
    // The lower-case "get" is in the list because method names are case-sensitive in HTTP.
    for (const char* method : {"PUT", "DELETE", "TRACE", "PROPFIND", "OPTIONS", "PATCH", "get"}) {
        browser.method = method;
        EXPECT_EQ(browser.Get(kLift).text, kMethodNotAllowed) << method;
        EXPECT_EQ(browser.Post(kLift, {{"cServerIP", "192.0.2.9"}}).text, kMethodNotAllowed) << method;
    }
    // None of the refused posts above stored its field.
    EXPECT_EQ(ReadSetting(kServerIP), "");
    browser.method = "HEAD";
    EXPECT_TRUE(browser.Get(kLift).Has("LiftFloorUrl"));
}

// A link opened from a mail, which redirects to a fragment, carries the session cookie and often no header that tells
// where it came from. Only the mark of the interface's own scripts tells.
TEST_F(Admission, WhatActsForASessionOrTriesAPasswordComesFromTheOwnScripts) {
    // Has the session of the logged-in browser, but not the mark that the interface's scripts put
    // on their requests.
    Browser link = browser;
    link.script = false;
    EXPECT_TRUE(link.Get(kLift).Has("LiftFloorUrl")) << "a page view";
    EXPECT_TRUE(link.MayFetch("/download/config.tgz"));

    // Even an operation of "None" and a form without an operation are refused: what counts is that
    // something is submitted, not whether it would take effect.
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
    // Checks that nothing was sent or stored, and returns whether the reply was the refusal, so
    // that each caller can name its own request when it fails.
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
    // Six tries, twice as many as lock an address. The next one still gets -1 and the right
    // password works, so none of them counted.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(refuses(stranger.LogIn("admin", "guess")));
        EXPECT_TRUE(refuses(ChangePassword("admin", "guess")));
    }
    stranger.script = true;
    EXPECT_EQ(stranger.LogIn("admin", "guess")["LoginStatus"], "-1") << "the first failure";
    EXPECT_FALSE(stranger.LogIn().IsLoginPage());

    // Other systems open the door with their own code. A browser's session then counts for nothing.
    util::WriteFile("/tmp/selftestd_testing", "");
    // The door request passes without the scripts' mark and gets as far as the check of its own
    // password.
    EXPECT_THAT(link.Send("action=OpenDoor&UserName=door&Password=1").text, HasSubstr("Wrong Password"));
    // With this setting at 1 the same request depends on a session, and so falls under the rule
    // for scripts.
    WriteNumber({Section::Door, 176}, 1);
    EXPECT_EQ(link.Send("action=OpenDoor&UserName=door&Password=1").text, kForbidden) << "it needs one now";
    util::Remove("/tmp/selftestd_testing");
    EXPECT_TRUE(browser.Get(kLift).Has("LiftFloorUrl")) << "the session lives on";
}

TEST_F(Admission, TheReplySetsTheSessionCookieWhichNoScriptCanRead) {
    // HttpOnly hides the cookie from scripts, and SameSite=Strict keeps browsers from sending it
    // with requests that come from other sites.
    constexpr const char* kFlags = "; Path=/; HttpOnly; SameSite=Strict";
    const Reply failed = stranger.LogIn("admin", "wrong");
    // A failed log-in must not hand out a session, not even an empty cookie.
    EXPECT_THAT(failed.text, Not(HasSubstr("SessionId")));

    const Reply home = stranger.LogIn();
    EXPECT_THAT(home.text, HasSubstr("\r\nSet-Cookie: " + stranger.cookies + kFlags + "\r\nContent-Type"));
    Browser secure;
    secure.headers = {"HTTPS=on"};
    const Reply overHttps = secure.LogIn();
    // Browsers accept a cookie with this name prefix only if it has the Secure attribute and comes
    // over HTTPS.
    EXPECT_THAT(secure.cookies, StartsWith("__Secure-SessionId="));
    EXPECT_THAT(overHttps.text, HasSubstr("\r\nSet-Cookie: " + secure.cookies + kFlags + "; Secure\r\n"));

    Browser poller;
    const Reply poll = poller.Fragment(kFirmware, "divRebootStatus");
    // A fragment's reply begins with the cookie line, with no other header before it.
    EXPECT_THAT(poll.text, StartsWith("Set-Cookie: " + SessionCookie(poll) + kFlags + "\r\n"))
        << "the session that follows a reboot";
}

// A browser keeps a plain cookie from replacing a secure one of the same name, and sends its plain cookies over HTTPS
// too: so each scheme has a session cookie of its own, and HTTPS reads only the secure one.
TEST_F(Admission, ABrowserLogsInOverEitherSchemeInTurn) {
    Browser both;
    // Logs in over one scheme and then puts the cookies kept from before in front of the new one,
    // as a browser that holds both would send them.
    const auto logIn = [&](bool overHttps) {
        both.headers = {overHttps ? "REQUEST_SCHEME=https" : "REQUEST_SCHEME=http"};
        const std::string kept = both.cookies;
        both.LogIn();
        const std::string cookie = both.cookies;
        both.cookies = kept.empty() ? cookie : kept + "; " + cookie;
        return cookie;
    };
    EXPECT_THAT(logIn(true), StartsWith("__Secure-SessionId="));
    EXPECT_THAT(logIn(false), StartsWith("SessionId="));
    // The last log-in was over HTTP, so this request is served by the plain cookie, and the next
    // one, over HTTPS, by the secure cookie.
    EXPECT_FALSE(both.Get("id=1").IsLoginPage());
    both.headers = {"REQUEST_SCHEME=https"};
    EXPECT_FALSE(both.Get("id=1").IsLoginPage());

    // A plain cookie, which anyone on the way could have set, does not count over HTTPS.
    Browser planted;
    planted.headers = {"REQUEST_SCHEME=https"};
    // A valid session id under the plain name. It is refused over HTTPS, and works again below
    // once the request no longer says HTTPS.
    planted.cookies = browser.cookies;
    EXPECT_TRUE(planted.Get("id=1").IsLoginPage());
    EXPECT_FALSE(planted.MayFetch("/download/config.tgz"));
    planted.headers = {};
    EXPECT_TRUE(planted.MayFetch("/download/config.tgz"));
}

// Another port of the device's address may set cookies for the interface too, on any path.
TEST_F(Admission, TheLogOutFlagAndTheCredentialAreTakenAwayOnEveryPath) {
    // Looks for an expiring line on each of three paths. Browsers tell cookies apart by path as
    // well as by name, so a line for one path leaves a cookie set on another in place. Over HTTPS
    // the line needs the Secure attribute too.
    const auto expires = [](const Reply& reply, bool secure, const std::string& name = "LogOutCookieFlag") {
        for (const char* path : {"/", "/manage", "/manage/"}) {
            const std::string line =
                "Set-Cookie: " + name + "=; Path=" + path + "; Max-Age=0" + (secure ? "; Secure" : "") + "\r\n";
            if (reply.text.find(line) == std::string::npos) return false;
        }
        return true;
    };
    constexpr const char* kNoSession = "Set-Cookie: SessionId=; Path=/; HttpOnly; SameSite=Strict";
    Browser leaver = browser;
    // The flag in the cookies makes the next request a log-out, whichever page it asks for.
    leaver.cookies += "; LogOutCookieFlag=1";
    const Reply out = leaver.Get("id=1");
    EXPECT_TRUE(out.IsLoginPage());
    EXPECT_TRUE(expires(out, false));
    // The session cookie goes as well, with the same flags that it was set with.
    EXPECT_THAT(out.text, HasSubstr(std::string(kNoSession) + "; Max-Age=0\r\n"));

    Browser secure;
    secure.headers = {"HTTPS=on"};
    secure.LogIn();
    secure.cookies += "; LogOutCookieFlag=1";
    const Reply secureOut = secure.Get("id=1");
    EXPECT_TRUE(expires(secureOut, true));
    EXPECT_THAT(secureOut.text, HasSubstr("Set-Cookie: __Secure-SessionId=; Path=/; HttpOnly; SameSite=Strict; "
                                          "Secure; Max-Age=0\r\n"));

    // The browser still sends the flag with its log-in: the log-in goes on, and the flag goes.
    stranger.cookies = "LogOutCookieFlag=1; UserName=admin; Password=" + MD5Encrypt(Browser::kFirstPassword);
    const Reply in = stranger.Post("id=8", {}, "CreateSession");
    EXPECT_TRUE(expires(in, false));
    EXPECT_EQ(in["SessionIdNow"], "1");
    // So do the credential's cookies, right or wrong, which are for the log-in alone.
    EXPECT_TRUE(expires(in, false, "UserName") && expires(in, false, "Password"));
    // A copy, so that the failed log-in leaves the cookies of the secure browser alone.
    EXPECT_TRUE(expires(Browser(secure).LogIn("admin", "wrong"), true, "Password"));
    // From here the stranger sends only the new session cookie, which shows that the log-in worked
    // without the flag or the credential.
    stranger.cookies = SessionCookie(in);
    EXPECT_FALSE(stranger.Get("id=1").IsLoginPage());
}

// A page that shows a status asks for it every second or so, on its own.
TEST_F(Admission, APagesOwnPollsKeepNoSessionAlive) {
    constexpr const char* kRelays = "id=130&id=1";
    CHttpSessionManager::GetInstance()->SetMaxInactiveInterval(60);
    // Shares the browser's session, but marks its requests as the page's own polls.
    Browser page = browser;
    page.headers = {"HTTP_X_PAGE_POLL=1"};
    const auto lives = [](const Browser& who) {
        return CHttpSessionManager::GetInstance()->IsLoggedIn(who.cookies.substr(sizeof "SessionId"));
    };
    // The poll at 40 s is answered but does not count as use. At 61 s the session is past its 60
    // s, and three ticks end it.
    AdvanceClock(40);
    EXPECT_TRUE(page.Fragment(kRelays, "divRelayStatus").Has("RelayStatus_Div"));
    AdvanceClock(21);
    Tick(3);
    EXPECT_FALSE(lives(browser));
    EXPECT_TRUE(page.Fragment(kRelays, "divRelayStatus").Has("InvalidFlag")) << "the page sees that it ended";

    browser.LogIn();
    // The same times without the mark: the request at 40 s counts as use, so the session has been
    // idle for only 21 s when the ticks come.
    AdvanceClock(40);
    EXPECT_TRUE(browser.Fragment(kRelays, "divRelayStatus").Has("RelayStatus_Div")) << "what a person asks for";
    AdvanceClock(21);
    Tick(3);
    EXPECT_TRUE(lives(browser));
}

TEST_F(Admission, StatusPollsGetOneTemporarySessionBetweenLogins) {
    const Reply first = stranger.Fragment(kFirmware, "divCheckPhoneStatus");
    EXPECT_EQ(first["CheckPhoneStatus_Div"], "0");
    EXPECT_EQ(first["SessionIdNow"], "1");
    const std::string id = SessionCookie(first).substr(sizeof "SessionId");
    EXPECT_THAT(first.text.substr(first.text.find("\r\n\r\n")), Not(HasSubstr(id))) << "only the cookie has it";
    // The temporary session has an id and a cookie, but does not count as logged in.
    EXPECT_FALSE(CHttpSessionManager::GetInstance()->IsLoggedIn(id));
    Browser follower;
    follower.cookies = SessionCookie(first);
    // A poll that brings the temporary session's cookie is recognised and stays in that session.
    const Reply again = follower.Fragment(kFirmware, "divRebootStatus");
    EXPECT_EQ(again["SessionIdNow"], "1");
    EXPECT_THAT(again.text, Not(HasSubstr(id)));

    // A request in a logged-in session does not free the place of the temporary session, so
    // another poller gets none. Only the log-in below makes room for a new one.
    browser.Get("id=1");
    EXPECT_FALSE(stranger.Fragment(kFirmware, "divRebootStatus").Has("SessionIdNow")) << "another browser's session";
    browser.LogIn();
    EXPECT_TRUE(stranger.Fragment(kFirmware, "divUpgradeStatus").Has("SessionIdNow"));
}

TEST_F(Admission, APasswordCanBeChangedWithoutALoginUnderTheGuard) {
    // Three refused changes, two of them for names that cannot log in, are enough for a lock. The
    // fourth gets -2 despite the right password, and so does a log-in: both ways share one count.
    EXPECT_TRUE(ChangePassword("user", Browser::kFirstPassword).IsLoginPage()) << "switched off";
    EXPECT_TRUE(ChangePassword("nobody", "").IsLoginPage());
    EXPECT_TRUE(ChangePassword("admin", "wrong").IsLoginPage());
    EXPECT_EQ(ChangePassword("admin", Browser::kFirstPassword)["LoginStatus"], "-2");
    EXPECT_EQ(stranger.LogIn()["LoginStatus"], "-2");

    // One second past the lock of 180 s.
    AdvanceClock(181);
    EXPECT_EQ(ChangePassword("admin", Browser::kFirstPassword).Result(), "0");
    EXPECT_FALSE(stranger.LogIn("admin", "new secret").IsLoginPage());
}

// Without a session the page's rules are those with one, and the answer tells what came of the change.
TEST_F(Admission, APasswordChangeWithoutALoginKeepsTheRules) {
    // Uses a new browser each time, so no session can help the change along.
    const auto change = [&](const std::string& current, const std::string& next) {
        Browser visitor;
        const Reply reply = visitor.Post(
            kAccounts, {{"cUserName", "admin"}, {"cCurrentPasswd", current}, {"cNewPasswd", next}}, "ModifyPwd");
        return reply.Result();
    };
    const std::string stored = ReadSetting(setting::kFirstWebAccount + 1);
    // The current password is right in these three, so the result comes from the rules for the new
    // one: -1 when it is unfit, -2 when it is the same as the stored one.
    EXPECT_EQ(change(Browser::kFirstPassword, "ab"), "-1") << "too short";
    EXPECT_EQ(change(Browser::kFirstPassword, "1234567"), "-1");
    EXPECT_EQ(change(Browser::kFirstPassword, Browser::kFirstPassword), "-2") << "the stored one";
    EXPECT_EQ(ReadSetting(setting::kFirstWebAccount + 1), stored);
    EXPECT_FALSE(browser.Get("id=1").IsLoginPage()) << "no session ended";

    // Eight digits are accepted where seven were refused above.
    EXPECT_EQ(change(Browser::kFirstPassword, "12345678"), "0");
    // The password just set is now the stored one, so repeating it gives -2.
    EXPECT_EQ(change("12345678", "12345678"), "-2");
    EXPECT_FALSE(stranger.LogIn("admin", "12345678").IsLoginPage());
}

TEST_F(Admission, FailedLogInsAndLocksStandInTheLogAtItsUsualLevel) {
    // At this level less urgent lines are left out, so the messages below must be logged as errors
    // to be found.
    rl_log_reset_level(RL_ERR);
    const size_t logged = Log().size();
    stranger.address = "192.0.2.66";
    // The line break in the name must come out as a space. Otherwise the rest of the name would
    // stand in the log as a line of its own.
    stranger.LogIn("nobody\nerr: forged", "guess-one");
    // A failed password change is logged in the same words as a failed log-in, and is the second
    // of the three that lock.
    ChangePassword("admin", "guess-two");
    stranger.LogIn("admin", "guess-three");
    const std::string log = Log().substr(logged);
    EXPECT_THAT(log, HasSubstr("err: wrong password for the web account \"nobody err: forged\" from 192.0.2.66\n"));
    EXPECT_THAT(log, HasSubstr("err: wrong password for the web account \"admin\" from 192.0.2.66\n"));
    EXPECT_THAT(log, HasSubstr("err: 192.0.2.66 may not try a web password for the next 180 s"));
    for (const char* guess : {"guess-one", "guess-two", "guess-three"}) {
        EXPECT_THAT(log, Not(HasSubstr(guess)));
        // The browser sends the digest in place of the password, so the digest must stay out of
        // the log too.
        EXPECT_THAT(log, Not(HasSubstr(MD5Encrypt(guess))));
    }
}

TEST_F(Admission, AnyoneMayChooseAListedLanguageAndKeepsTheDestination) {
    // Gives the list a second entry, number 1, which the request then chooses.
    util::ReplaceFile("/config/Custom/Lang/Web/ClientTestLang.js", "var LANG = {};");
    const Reply page = stranger.Post("id=1&id=8", {{"cWebLanguage", "1"}, {"cTimeZone", "+5"}, {"DestURL", kLift}});
    EXPECT_EQ(page["WebLanguageList"], "0&English&1&Custom&");
    EXPECT_EQ(page["WebLanguage"], "1");
    EXPECT_EQ(page["DestURL"], "id`C130`Bid`C5");
    EXPECT_THAT(page.text, HasSubstr("../lang/ClientTestLang.js?ver="));
    // Only the language is taken from the form. The time zone sent beside it must not be stored
    // without a log-in.
    EXPECT_NE(ReadSetting({Section::Device, 64}), "+5");
}

TEST_F(Admission, AForcedRebootNeedsALoginExceptAfterAFailedUpgrade) {
    // The sandbox's own "reboot" asks init, and there is none here.
    SetDeviceStatus(DeviceStatus::UpgradeFailed);
    // No session is needed in this state. The answer is a PhoneUsing page, and the message goes
    // out on the bus at once.
    EXPECT_EQ(stranger.Post("id=1", {}, "ForceReboot")["PhoneUsing"], "3");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x3 0 0"));
    // The reboot itself follows later, so the clock is moved on and the log is watched until its
    // line appears.
    AdvanceClock(2);
    EXPECT_TRUE(Eventually([] { return Log().find("force reboot from web") != std::string::npos; }));

    // With the device free again, the request is sent with a session and gets through.
    SetDeviceStatus(DeviceStatus::Free);
    EXPECT_TRUE(browser.Post("id=1", {}, "ForceReboot").Has("FirmwareVersion"));
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x3 0 0"));
}

TEST_F(Admission, LoggingOutEndsOnlyThatSession) {
    stranger.LogIn();
    // A copy carries the flag, so the browser keeps its old session cookie. That this cookie then
    // leads to the log-in page shows that the session itself has ended, and not just the cookie.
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
    // Two ticks are not enough to end the idle session. The request after them counts as use, so
    // the next tick is not the third.
    Tick(2);
    EXPECT_FALSE(browser.Get("id=1").IsLoginPage());
    Tick(1);

    // Three states follow in which an idle session must outlive five ticks: while
    // pcap_thread_status is 1, after a failed upgrade, and after the clock was synchronised, when
    // the time passed says nothing about idleness.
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

    // With none of these states in force the count starts afresh: two ticks leave the session, and
    // the third ends it.
    AdvanceClock(14401);
    Tick(2);
    EXPECT_TRUE(lives(browser));
    Tick(1);
    EXPECT_FALSE(lives(browser));
}

TEST_F(Admission, TheTimerLeavesASessionThatARequestIsUsing) {
    CHttpSessionManager& sessions = *CHttpSessionManager::GetInstance();
    // The request of the fixture's log-in has not been ended yet, so its session is still in use.
    const CHttpSession* session = sessions.FindSession(sessions.CurSessionId());
    AdvanceClock(14401);
    Tick(5);
    // Reads through the pointer from before the ticks, which is valid only if the timer did not
    // remove the session.
    EXPECT_EQ(session->GetCurUserName(), "admin");
    // Once the request has ended, nothing holds the session any longer, and the usual three ticks
    // end it.
    sessions.EndRequest();
    Tick(3);
    EXPECT_EQ(CurrentSession(), nullptr);
}

}  // namespace
