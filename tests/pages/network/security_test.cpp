/*
 * Covers the security page: the passwords of the two web accounts, the switch of the second one,
 * the idle time of sessions, and the settings files that can change the same accounts. A browser
 * has its own session and address, so the tests use several to see which sessions survive a
 * change. A refused password change may still give 0 as the result of the post; the reason is then
 * in SetPwdStatus on the next page, so the two requests belong together.
 */
#include "framework/sessions/session_manager.h"
#include "tests/support/web_test.h"

namespace {

constexpr const char* kPath = "id=7&id=1";
constexpr Address kAdminPassword = setting::kFirstWebAccount + 1;
constexpr Address kUserPassword = setting::kSecondWebAccount + 1;

class SecurityPage : public WebTest {
protected:
    // The order of the pairs matters: the user name first, then the current password, then the new
    // one. A post with the current password before the name is refused with -1.
    static std::vector<Pair> Change(const std::string& user, const std::string& current, const std::string& next) {
        return {{"cUserName", user}, {"cCurrentPasswd", current}, {"cNewPasswd", next}};
    }

    // Logs in from an address other than the fixture's browser. A failed log-in is reported, but
    // the browser is returned all the same, since EXPECT does not abort.
    static Browser LoggedIn(const std::string& user) {
        Browser other;
        other.address = "192.0.2.77";
        EXPECT_FALSE(other.LogIn(user).IsLoginPage());
        return other;
    }
};

TEST_F(SecurityPage, AnAdministratorSeesBothAccountsAndAUserOnlyTheOwn) {
    const Reply admin = browser.Get(kPath);
    EXPECT_EQ(admin["UserNameList"], "admin&user&");
    EXPECT_EQ(admin["UserNum"], "2");
    EXPECT_EQ(admin["UserType"], "admin");
    EXPECT_EQ(admin["UserName"], "admin");
    EXPECT_EQ(admin["SessionTimeOutValue"], "14400");

    // The second account starts switched off and has to be on before it can log in.
    WriteNumber(setting::kSecondWebAccountEnabled, 1);
    const Reply user = LoggedIn("user").Get(kPath);
    EXPECT_EQ(user["UserNameList"], "user");
    EXPECT_EQ(user["UserNum"], "1");
    EXPECT_EQ(user["UserType"], "user");
    EXPECT_THAT(user.text, HasSubstr("change-password")) << "the form to change it";
}

TEST_F(SecurityPage, TheSecondAccountsSwitchShowsWhatTheLoginDoes) {
    EXPECT_EQ(browser.Get(kPath)["UserAccountStatus"], "0");
    // An empty value counts as on, so with nothing stored the second account gets in; the page has
    // to show the same.
    WriteSetting(setting::kSecondWebAccountEnabled, "");
    EXPECT_EQ(browser.Get(kPath)["UserAccountStatus"], "1");
    EXPECT_FALSE(LoggedIn("user").Get(kPath).IsLoginPage());
}

TEST_F(SecurityPage, ChangingTheOwnPasswordStoresAHashAndEndsEverySession) {
    Browser other = LoggedIn("admin");
    // The result is 1 when the poster's own password was changed, which ends that session too;
    // changing the other account gives 0.
    EXPECT_EQ(browser.Post(kPath, Change("admin", Browser::kFirstPassword, "n3w & secret")).Result(), "1");
    EXPECT_TRUE(browser.Get(kPath).IsLoginPage());
    EXPECT_TRUE(other.Get(kPath).IsLoginPage());

    const std::string stored = SavedSetting(kAdminPassword);
    EXPECT_THAT(stored, testing::StartsWith("pbkdf2-sha256$"));
    EXPECT_THAT(stored, Not(HasSubstr("n3w")));
    EXPECT_THAT(Log(), Not(HasSubstr("n3w")));
    EXPECT_TRUE(browser.LogIn("admin", Browser::kFirstPassword).IsLoginPage());
    EXPECT_FALSE(browser.LogIn("admin", "n3w & secret").IsLoginPage());

    EXPECT_EQ(browser.Post(kPath, Change("admin", "n3w & secret", "third secret")).Result(), "1")
        << "a hash is verified";
    EXPECT_FALSE(other.LogIn("admin", "third secret").IsLoginPage());
}

TEST_F(SecurityPage, AnAdministratorChangesTheOtherAccountAndStaysLoggedIn) {
    EXPECT_EQ(browser.Post(kPath, Change("user", Browser::kFirstPassword, "other secret")).Result(), "0");
    const Reply shown = browser.Get(kPath);
    // The outcome is shown once: this page carries the status and the changed account's name, and
    // the next is back to the poster's own.
    EXPECT_EQ(shown["SetPwdStatus"], "1");
    EXPECT_EQ(shown["UserName"], "user");
    EXPECT_EQ(browser.Get(kPath)["UserName"], "admin");
    EXPECT_THAT(SavedSetting(kUserPassword), testing::StartsWith("pbkdf2-sha256$"));
}

// The account's sessions end, whichever road switched it off or stored its new password, and only those.
TEST_F(SecurityPage, AnAccountSwitchedOffOrGivenANewPasswordLosesItsSessions) {
    int address = 10;
    const auto session = [&](const std::string& user, const std::string& password) {
        Browser other;
        other.address = "192.0.2." + std::to_string(++address);
        EXPECT_FALSE(other.LogIn(user, password).IsLoginPage()) << user << " " << password;
        return other;
    };
    WriteNumber(setting::kSecondWebAccountEnabled, 1);
    Browser user = session("user", Browser::kFirstPassword);
    EXPECT_EQ(browser.Post(kPath, {{"cUserAccountStatus", "0"}}).Result(), "0");
    EXPECT_TRUE(user.Get(kPath).IsLoginPage()) << "switched off";
    WriteNumber(setting::kSecondWebAccountEnabled, 1);
    EXPECT_TRUE(user.Get(kPath).IsLoginPage()) << "switching it on again brings back no session";

    user = session("user", Browser::kFirstPassword);
    EXPECT_EQ(browser.Post(kPath, Change("user", Browser::kFirstPassword, "other secret")).Result(), "0");
    EXPECT_TRUE(user.Get(kPath).IsLoginPage());

    Browser admin = session("admin", Browser::kFirstPassword);
    user = session("user", "other secret");
    // The second account may change the administrator's password when it gives the right current
    // one. Both administrator sessions end, the poster's does not.
    EXPECT_EQ(user.Post(kPath, Change("admin", Browser::kFirstPassword, "admin secret")).Result(), "0");
    EXPECT_TRUE(browser.Get(kPath).IsLoginPage());
    EXPECT_TRUE(admin.Get(kPath).IsLoginPage());
    EXPECT_FALSE(user.Get(kPath).IsLoginPage()) << "the session that changed it stays";

    admin = session("admin", "admin secret");
    Browser stranger;
    stranger.address = "192.0.2.98";
    // No session is needed for ModifyPwd; the current password in the form is the proof.
    EXPECT_EQ(stranger.Post(kPath, Change("admin", "admin secret", "third secret"), "ModifyPwd").Result(), "0");
    EXPECT_TRUE(admin.Get(kPath).IsLoginPage()) << "changed from the log-in page";

    admin = session("admin", "third secret");
    // Key 325 of section 26 holds the first account's password, so the file sets it in passing,
    // and the uploader is the one who loses the session.
    EXPECT_EQ(admin.Upload("id=130&id=23", "Config", "one.cfg", "26 325 = imported secret\n").Result(), "1");
    EXPECT_FALSE(admin.MayFetch("/download/config.tgz")) << "nor by a settings file";
    EXPECT_TRUE(admin.Get(kPath).IsLoginPage());
    EXPECT_FALSE(user.Get(kPath).IsLoginPage());
    // Written straight to the store with no page involved. The session still ends, so ending it
    // cannot depend on a page reporting the change.
    WriteSetting(kUserPassword, "set by another process");
    EXPECT_TRUE(user.Get(kPath).IsLoginPage());
}

// In characters, not bytes. A first password, which is given to the unit, may be shorter.
TEST_F(SecurityPage, ANewPasswordHasAtLeastEightCharacters) {
    // The seven letters are 14 bytes in UTF-8 and still too short; with the exclamation mark they
    // are eight characters and pass.
    const struct {
        const char* password;
        const char* result;
    } kCases[] = {{"", "-1"},
                  {"1234567", "-1"},
                  {"\u00e4\u00f6\u00fc\u00df\u00e4\u00f6\u00fc", "-1"},
                  {"12345678", "1"},
                  {"\u00e4\u00f6\u00fc\u00df\u00e4\u00f6\u00fc!", "1"}};
    for (const auto& [password, result] : kCases) {
        SCOPED_TRACE(password);
        // Set afresh for each case, since an accepted password replaces it. Five characters are
        // enough here because the rule is applied to the new password, not to the current one.
        WriteSetting(kUserPassword, "short");
        browser.Post(kPath, Change("user", "short", password));
        EXPECT_EQ(browser.Get(kPath)["SetPwdStatus"], result);
        EXPECT_EQ(ReadSetting(kUserPassword) == "short", std::string_view(result) == "-1");
    }
}

// On both pages that take a settings file. A password that the file leaves as it is stored is none of its own.
TEST_F(SecurityPage, ASettingsFileGivesNoShortPassword) {
    // 325 is the key of the first account's password and 328 that of the second's. In the third
    // file the short x is overruled by the later line, whose outer spaces are dropped, and the
    // line with # sets nothing. In the last, "kept" has four characters but equals what is stored,
    // so it is no new password.
    const struct {
        const char* file;
        bool taken;
        const char* admin;  // the first account's password afterwards
    } kFiles[] = {
        {"26 325 = short\n", false, Browser::kFirstPassword},
        {"51 257 = 10.0.0.8\n26 328 = \\a\\b\\c\\d\\e\\f\\g\n", false, Browser::kFirstPassword},  // 7 once unescaped
        {"26 325 = x\n# 26 325 = y\n  26  325 =   long enough  \n", true, "long enough"},
        {"26 325 = first-password\n26 328 = kept\n", true, Browser::kFirstPassword},
    };
    const auto upload = [&](bool provisioning, const char* file) {
        const Reply reply = provisioning ? browser.Upload("id=6&id=2", "ConfigFile", "setup.cfg", file)
                                         : browser.Upload("id=130&id=23", "Config", "one.cfg", file);
        return reply.Result() == "1";
    };
    for (const bool provisioning : {false, true}) {
        for (const auto& [file, taken, admin] : kFiles) {
            SCOPED_TRACE(testing::Message() << provisioning << " " << file);
            WriteSetting(kAdminPassword, Browser::kFirstPassword);
            WriteSetting(kUserPassword, "kept");
            WriteSetting({Section::Door, 257}, "");
            // Writing the password above, or a file taken in the round before, may have ended the
            // session, so each round logs in again.
            browser.LogIn();
            EXPECT_EQ(upload(provisioning, file), taken);
            EXPECT_EQ(ReadSetting(kAdminPassword), admin);
            EXPECT_EQ(ReadSetting(kUserPassword), "kept");
            if (!taken) EXPECT_EQ(ReadSetting({Section::Door, 257}), "") << "nothing of it";
        }
    }
}

TEST_F(SecurityPage, RefusedChangesStoreNothingAndEndNoSession) {
    // The current password is checked before the new one is compared with it: a wrong one gives -1
    // even if the new password equals the stored one, and -2 is left for a right one with nothing
    // changed. The fifth case has its pairs in the wrong order, the sixth lacks the current
    // password, and the last asks for no change and so gives 0.
    const struct {
        std::vector<Pair> pairs;
        const char* result;
    } kCases[] = {
        {Change("admin", Browser::kFirstPassword, Browser::kFirstPassword), "-2"},
        {Change("admin", "wrong", "next secret"), "-1"},
        {Change("admin", "wrong", Browser::kFirstPassword), "-1"},
        {Change("nobody", Browser::kFirstPassword, "next secret"), "-1"},
        {{{"cCurrentPasswd", Browser::kFirstPassword}, {"cUserName", "admin"}, {"cNewPasswd", "next secret"}}, "-1"},
        {{{"cUserName", "admin"}, {"cNewPasswd", "next secret"}}, "-1"},
        {{{"cUserName", "admin"}, {"cCurrentPasswd", Browser::kFirstPassword}}, "0"},
    };
    const std::string before = ReadSetting(kAdminPassword);
    int address = 100;  // each from an address of its own, which the guard does not lock
    for (const auto& [pairs, result] : kCases) {
        SCOPED_TRACE(result);
        browser.address = "192.0.2." + std::to_string(++address);
        EXPECT_EQ(browser.Post(kPath, pairs).Result(), "0");
        EXPECT_EQ(browser.Get(kPath)["SetPwdStatus"], result);
        EXPECT_EQ(ReadSetting(kAdminPassword), before);
    }
}

TEST_F(SecurityPage, GuessingTheOtherAccountsPasswordLocksTheAddress) {
    WriteNumber(setting::kSecondWebAccountEnabled, 1);
    Browser user = LoggedIn("user");
    const auto guess = [&](const std::string& current, const std::string& operation) {
        return user.Post(kPath, Change("admin", current, "mine now"), operation);
    };
    // Three wrong guesses lock the address, and they add up across both operations. The right
    // password for the own account in between does not reset the count, or a logged-in user could
    // go on guessing by turns.
    EXPECT_EQ(guess("wrong", "Submit").Result(), "0");
    const auto own = Change("user", Browser::kFirstPassword, Browser::kFirstPassword);
    EXPECT_EQ(user.Post(kPath, own).Result(), "0") << "a right one clears no count";
    EXPECT_EQ(guess("wrong", "ModifyPwd").Result(), "0");
    EXPECT_EQ(guess("wrong", "Submit").Result(), "0");
    for (const char* operation : {"Submit", "ModifyPwd"}) {
        EXPECT_EQ(guess(Browser::kFirstPassword, operation)["LoginStatus"], "-2") << operation;
    }
    // A new browser shares only the address with the one that guessed, so it is the address that
    // is locked, not the session.
    Browser same;
    same.address = user.address;
    EXPECT_EQ(same.LogIn("user")["LoginStatus"], "-2") << "the same lock as the log-in's";
    EXPECT_FALSE(user.Get(kPath).IsLoginPage()) << "the session goes on";
    EXPECT_EQ(ReadSetting(kAdminPassword), Browser::kFirstPassword);

    AdvanceClock(181);
    EXPECT_EQ(guess(Browser::kFirstPassword, "Submit").Result(), "0");
    EXPECT_THAT(ReadSetting(kAdminPassword), testing::StartsWith("pbkdf2-sha256$"));
}

TEST_F(SecurityPage, TheSettingsAreStoredAndTheTimeOutAppliedAtOnce) {
    // Both ends of the range are in here: 60 is a minute and 2592000 is 30 * 24 * 3600, thirty
    // days.
    for (const auto& [posted, applied] : {std::pair{"600", 600}, {"60", 60}, {"2592000", 2592000}}) {
        EXPECT_EQ(browser.Post(kPath, {{"cSessionTimeOutValue", posted}}).Result(), "0");
        EXPECT_EQ(SavedSetting(setting::kSessionTimeOut), posted);
        EXPECT_EQ(CHttpSessionManager::GetInstance()->GetMaxInactiveInterval(), applied);
    }
    // The account needs a password other than the first one, or switching it on below would be
    // refused.
    WriteSetting(kUserPassword, "its own");
    browser.Post(kPath, {{"cUserAccountStatus", "1"}, {"cSystemPassword", "sys-secret-4321"}, {"cNewPasswd", "x"}});
    EXPECT_EQ(SavedSetting(setting::kSecondWebAccountEnabled), "1");
    EXPECT_EQ(SavedSetting({Section::Door, 25}), "sys-secret-4321") << "other processes read it as it is";
    EXPECT_THAT(Log(), Not(HasSubstr("sys-secret")));
    EXPECT_EQ(browser.Get(kPath)["SetPwdStatus"], "-1");
    EXPECT_THAT(bus.Take(), IsEmpty());
}

TEST_F(SecurityPage, AnIdleTimeThatCannotBeSavedIsNotInForce) {
    // With the store full the save fails, and the session manager must keep to the stored 14400.
    // Otherwise the time in force and the stored one would differ.
    FillConfig();
    EXPECT_EQ(browser.Post(kPath, {{"cSessionTimeOutValue", "600"}}).Result(), "-1");
    EXPECT_EQ(ReadSetting(setting::kSessionTimeOut), "14400");
    EXPECT_EQ(CHttpSessionManager::GetInstance()->GetMaxInactiveInterval(), 14400);
}

TEST_F(SecurityPage, AnIdleTimeOfLessThanAMinuteOrMoreThan30DaysStoresNothing) {
    // 59 and 2592001 miss the range by one, 99999999999 does not fit in 32 bits, and the strings
    // from "soon" on are not made of digits alone.
    for (const char* posted : {"0", "-5", "59", "2592001", "99999999999", "soon", "", "600.5", " 600", "600s"}) {
        const Reply reply = browser.Post(kPath, {{"cUserAccountStatus", "1"}, {"cSessionTimeOutValue", posted}});
        EXPECT_EQ(reply.Result(), "-1") << posted;
        EXPECT_EQ(ReadSetting(setting::kSessionTimeOut), "14400") << posted;
        EXPECT_EQ(ReadSetting(setting::kSecondWebAccountEnabled), "0") << posted;
        EXPECT_EQ(CHttpSessionManager::GetInstance()->GetMaxInactiveInterval(), 14400) << posted;
    }
    // Sent twice, the field is refused for its second value, and the valid first one is not stored
    // either.
    EXPECT_EQ(browser.Post(kPath, {{"cSessionTimeOutValue", "600"}, {"cSessionTimeOutValue", "0"}}).Result(), "-1");
    EXPECT_EQ(ReadSetting(setting::kSessionTimeOut), "14400");
    EXPECT_FALSE(browser.Get(kPath).IsLoginPage()) << "no session was ended";
}

// One that was stored before the page took only these would end every session at once.
TEST(SessionIdleTime, AStoredOneOutsideTheRangeGivesWayToFourHours) {
    // Written before the library is loaded, so that the session manager meets the value at its
    // start. Four hours are 4 * 3600 = 14400.
    WriteSetting(setting::kSessionTimeOut, "0");
    const LoadedLibrary library;
    EXPECT_EQ(CHttpSessionManager::GetInstance()->GetMaxInactiveInterval(), 14400);
}

TEST_F(SecurityPage, WithoutALoginOnlyThePasswordChanges) {
    Browser stranger;
    stranger.address = "192.0.2.99";
    std::vector<Pair> pairs = Change("admin", Browser::kFirstPassword, "fresh secret");
    // Had the page looked at this field, 5 would be out of range and the result -1.
    pairs.push_back({"cSessionTimeOutValue", "5"});
    pairs.push_back({"cSystemPassword", "1"});
    EXPECT_EQ(stranger.Post(kPath, pairs, "ModifyPwd").Result(), "0");
    EXPECT_EQ(ReadSetting(setting::kSessionTimeOut), "14400");
    EXPECT_EQ(ReadSetting({Section::Door, 25}), "");
    EXPECT_FALSE(stranger.LogIn("admin", "fresh secret").IsLoginPage());
    EXPECT_TRUE(browser.Get(kPath).IsLoginPage()) << "the account's sessions end";
}

}  // namespace

namespace {

// The first password is printed for whoever sets the unit up, and stays the second account's until it gets its own.
TEST_F(SecurityPage, TheSecondAccountIsSwitchedOnOnlyWithAPasswordOfItsOwn) {
    // An empty value is refused like 1, since the log-in takes it for on.
    for (const char* on : {"1", ""}) {
        EXPECT_EQ(browser.Post(kPath, {{"cUserAccountStatus", on}, {"cSessionTimeOutValue", "600"}}).Result(), "-1");
        EXPECT_EQ(browser.Get(kPath)["SetAccountStatus"], "-1");
        EXPECT_EQ(ReadSetting(setting::kSecondWebAccountEnabled), "0");
        EXPECT_EQ(ReadSetting(setting::kSessionTimeOut), "14400") << "nothing of the post";
    }
    // Hashing does not disguise the first password, so a comparison of the stored text alone would
    // not be enough.
    WriteSetting(kUserPassword, WebAccount::HashPassword(Browser::kFirstPassword));
    EXPECT_EQ(browser.Post(kPath, {{"cUserAccountStatus", "1"}}).Result(), "-1") << "nor stored as a hash";
    EXPECT_EQ(browser.Post(kPath, {{"cUserAccountStatus", "0"}}).Result(), "0");

    // Given one of its own in the same post, or before.
    const auto ownAndOn = Change("user", Browser::kFirstPassword, "its own secret");
    // Password and switch arrive together, and the switch is judged by the new password, not by
    // the one stored before the post.
    std::vector<Pair> pairs = ownAndOn;
    pairs.push_back({"cUserAccountStatus", "1"});
    EXPECT_EQ(browser.Post(kPath, pairs).Result(), "0");
    EXPECT_EQ(browser.Get(kPath)["SetAccountStatus"], "0");
    EXPECT_EQ(ReadSetting(setting::kSecondWebAccountEnabled), "1");
    EXPECT_TRUE(Browser().LogIn("user", Browser::kFirstPassword).IsLoginPage());
    Browser user;
    EXPECT_FALSE(user.LogIn("user", "its own secret").IsLoginPage());

    // Nor does it get the first password back while it is on, from the page or from the log-in page.
    const auto back = Change("user", "its own secret", Browser::kFirstPassword);
    // Unlike a wrong current password, this refusal shows in the result of the post as well as in
    // the status.
    EXPECT_EQ(browser.Post(kPath, back).Result(), "-1");
    EXPECT_EQ(browser.Get(kPath)["SetPwdStatus"], "-1");
    Browser stranger;
    stranger.address = "192.0.2.99";
    EXPECT_EQ(stranger.Post(kPath, back, "ModifyPwd").Result(), "-1");
    EXPECT_FALSE(Browser().LogIn("user", "its own secret").IsLoginPage());
    EXPECT_FALSE(user.Get(kPath).IsLoginPage());
}

// On both pages that take a settings file. Only a file that sets the switch or the password is asked about.
TEST_F(SecurityPage, ASettingsFileSwitchesTheSecondAccountOnOnlyWithAPasswordOfItsOwn) {
    // 1329 is the switch and 328 the second account's password. What counts is the state the whole
    // file would leave: in the sixth case the switch comes before the password and is still
    // accepted, while the fourth sets no switch but would put the first password on an account
    // that is on. The last leaves both alone and is taken, although that state is stored already.
    const struct {
        const char* before;  // the second account's password; its switch is on for those with "on"
        bool on;
        const char* file;
        const char* result;
    } kCases[] = {
        {Browser::kFirstPassword, false, "26 1329 = 1\n", "-3"},
        {Browser::kFirstPassword, false, "26 1329 =\n51 257 = 10.0.0.8\n", "-3"},
        {Browser::kFirstPassword, false, "26 328 = first-password\n26 1329 = 1\n", "-3"},
        {"its own", true, "26 328 = first-password\n", "-3"},
        {"its own", true, "26 328 = first\\-password\n", "-3"},  // the same once unescaped
        {Browser::kFirstPassword, false, "26 1329 = 1\n26 328 = its own, given\n", "1"},
        {"its own", false, "26 1329 = 1\n", "1"},
        {Browser::kFirstPassword, false, "26 1329 = 0\n26 328 = first-password\n", "1"},
        {Browser::kFirstPassword, true, "51 257 = 10.0.0.8\n", "1"},  // sets neither
    };
    for (const bool provisioning : {false, true}) {
        for (const auto& [before, on, file, result] : kCases) {
            SCOPED_TRACE(testing::Message() << provisioning << " " << file);
            WriteSetting(kUserPassword, before);
            WriteNumber(setting::kSecondWebAccountEnabled, on ? 1 : 0);
            WriteSetting({Section::Door, 257}, "");
            browser.LogIn();
            const Reply reply = provisioning ? browser.Upload("id=6&id=2", "ConfigFile", "setup.cfg", file)
                                             : browser.Upload("id=130&id=23", "Config", "one.cfg", file);
            EXPECT_EQ(reply.Result(), result);
            if (std::string_view(result) == "1") continue;
            EXPECT_EQ(ReadSetting(kUserPassword), before);
            EXPECT_EQ(ReadNumber(setting::kSecondWebAccountEnabled), on ? 1 : 0);
            EXPECT_EQ(ReadSetting({Section::Door, 257}), "") << "nothing of it";
        }
    }
}

}  // namespace
