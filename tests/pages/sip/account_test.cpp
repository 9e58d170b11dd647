/*
 * Drives the basic and advanced account pages and checks the reply, the stored items of both
 * accounts and the bus messages. The account in view belongs to the browser: cCurAccount switches
 * it, both pages share it, and later posts and reads go to that account until the next switch.
 * Items of one post are taken in their order, so the place of cCurAccount decides which account
 * gets them. The last test starts the phone process and waits for the registration state to follow
 * the settings.
 */
#include "platform/include/cfg_audio.h"
#include "tests/support/web_test.h"

namespace {

using AccountPages = WebTest;
constexpr const char* kBasic = "id=3&id=1";
constexpr const char* kAdvanced = "id=3&id=2";

constexpr Address kDisplayName0{Section::Account0, 3};
constexpr Address kDisplayName1{Section::Account1, 3};

TEST_F(AccountPages, EachBrowserEditsItsOwnAccount) {
    Browser other;
    other.address = "192.0.2.51";
    other.LogIn();
    // A post of the choice alone switches this browser to account 1 and saves nothing; the
    // advanced page below then edits account 1 without naming it.
    EXPECT_EQ(other.Post(kBasic, {{"cCurAccount", "1"}}).Result(), "0");
    EXPECT_EQ(SavedSetting(kDisplayName1), "");
    EXPECT_THAT(bus.Take(), IsEmpty());

    // The model last served the other browser, yet this one still edits account 0.
    EXPECT_EQ(browser.Post(kBasic, {{"cDisplayName", "first"}}).Result(), "0");
    EXPECT_EQ(other.Post(kAdvanced, {{"cUserAgent", "second"}}).Result(), "0");
    EXPECT_EQ(SavedSetting(kDisplayName0), "first");
    EXPECT_EQ(SavedSetting({Section::Account1, 7}), "second");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 0 0", "all 0x1 1 0"));

    // The states stand one after the other, so the base plus the account number gives the item:
    // base + 1 is account 1.
    WriteSetting(setting::kRegistrationState + 1, "2");
    // The name of the fragment does not matter on this page; the answer is the state of the
    // account that the asking browser has chosen.
    EXPECT_EQ(browser.Fragment(kBasic, "anything")["Status_Div"], "0");
    EXPECT_EQ(other.Fragment(kBasic, "anything")["Status_Div"], "2");
    EXPECT_EQ(other.Get(kAdvanced)["CurAccount"], "1");
    EXPECT_EQ(browser.Get(kAdvanced)["CurAccount"], "0");

    const Reply basic = other.Get(kBasic);
    EXPECT_EQ(basic["CurAccount"], "1");
    EXPECT_EQ(basic["AccountNum"], "2");
    EXPECT_EQ(basic["AccountStatus"], "2");
}

TEST_F(AccountPages, ChoosingNoAccountRefusesThePost) {
    for (const char* path : {kBasic, kAdvanced}) {
        // Just 0 and 1 are accounts: 2 is one too many, 1x must not pass as 1, and 65535, which
        // the call feature page takes for the whole device, is refused here.
        for (const char* account : {"2", "-1", "65535", "", "1x", "Account1"}) {
            // The choice stands last, behind two acceptable items, so the refusal must also keep
            // what came before it from being stored.
            EXPECT_EQ(
                browser.Post(path, {{"cDisplayName", "x"}, {"cUserAgent", "x"}, {"cCurAccount", account}}).Result(),
                "-1")
                << account;
        }
        EXPECT_EQ(browser.Get(path)["CurAccount"], "0");
    }
    EXPECT_EQ(ReadSetting(kDisplayName0), "");
    EXPECT_THAT(bus.Take(), IsEmpty());
}

TEST_F(AccountPages, ASwitchHalfWaySavesBothAccounts) {
    // The browser starts on account 0, so the first cDisplayName goes there; the same name after
    // the switch goes to account 1. Each account is announced once, in the order they were edited.
    EXPECT_EQ(browser.Post(kBasic, {{"cDisplayName", "zero"}, {"cCurAccount", "1"}, {"cDisplayName", "one"}}).Result(),
              "0");
    EXPECT_EQ(SavedSetting(kDisplayName0), "zero");
    EXPECT_EQ(SavedSetting(kDisplayName1), "one");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 0 0", "all 0x1 1 0"));
    EXPECT_EQ(browser.Get(kAdvanced)["CurAccount"], "1");
}

TEST_F(AccountPages, BasicPageShowsEscapedNamesAndNeverThePassword) {
    WriteSetting({Section::Account0, 4}, "front & back");
    EXPECT_EQ(
        browser.Post(kBasic, {{"cAccountPwd", Base64("s3cr&t")}, {"cFirstSIPServerAddr", "sip.example"}}).Result(),
        "0");
    EXPECT_EQ(SavedSetting({Section::Account0, 6}), "s3cr&t");
    const Reply page = browser.Get(kBasic);
    EXPECT_FALSE(page.Has("AccountPwd"));
    // A space is shown as `D and an ampersand as `B, so "front & back" turns into front`D`B`Dback.
    EXPECT_EQ(page["UserName"], "front`D`B`Dback");
    EXPECT_EQ(page["FirstSIPServerAddr"], "sip.example");

    // Not Base64: the stored password stays.
    EXPECT_EQ(browser.Post(kBasic, {{"cAccountPwd", "not base64!"}}).Result(), "-1");
    EXPECT_EQ(SavedSetting({Section::Account0, 6}), "s3cr&t");
    for (const std::string& secret : {std::string("s3cr&t"), Base64("s3cr&t")})
        EXPECT_THAT(Log(), Not(HasSubstr(secret)));
}

TEST_F(AccountPages, AnActivationMakesEveryLaterViewWatchTheRegistration) {
    EXPECT_EQ(browser.Get(kBasic)["NeedToCheckRegister"], "0");
    EXPECT_EQ(browser.Fragment(kBasic, "divStatus")["Status_Div"], "0");
    cfg_set_string(29, 32, "");
    // Posting the item is enough to raise NeedToCheckRegister, even with the value 0. The second
    // browser sees it too, so the mark is shared, unlike the chosen account.
    EXPECT_EQ(browser.Post(kBasic, {{"cAccountActive", "0"}}).Result(), "0");
    Browser other;
    other.LogIn();
    EXPECT_EQ(other.Get(kBasic)["NeedToCheckRegister"], "1");
}

TEST_F(AccountPages, APostOfOnlyTheChoiceSavesNothing) {
    WriteSetting({Section::Account1, 3}, "unsaved");
    EXPECT_EQ(browser.Post(kBasic, {{"cCurAccount", "1"}}).Result(), "0");
    EXPECT_THAT(bus.Take(), IsEmpty());
    EXPECT_EQ(browser.Post(kAdvanced, {{"cCurAccount", "0"}}).Result(), "0");
    EXPECT_THAT(bus.Take(), IsEmpty());
    EXPECT_EQ(browser.Get(kBasic)["CurAccount"], "0");
}

TEST_F(AccountPages, AdvancedPageShowsPortsTonesAndChoices) {
    WriteSetting({Section::Network, 149}, "161");
    WriteSetting({Section::Network, 81}, "11800");
    WriteSetting({Section::Network, 80}, "12000");
    ASSERT_TRUE(util::MakeFolders(kCustomRingToneFolder));
    ASSERT_TRUE(util::WriteFile(std::string(kCustomRingToneFolder) + "/door & bell.wav", "RIFF"));

    const Reply page = browser.Get(kAdvanced);
    // Each entry is low~high and ends in &; a single port gives the same number twice, as 161~161.
    // The range of the other account is listed, not the own one: account 0 sees 5072~5080, and
    // account 1 sees 5062~5070, which begins at the LocalSIPPort of account 0.
    EXPECT_EQ(page["PortTypeSIP"], "161~161&11800~12000&5072~5080&5060~5060&5061~5061&");
    EXPECT_EQ(page["TotalRingToneList"], "Ring1.wav&Ring2.wav&Ring3.wav&door`D`B`Dbell.wav&");
    EXPECT_EQ(page["TotalRingToneNum"], "4");
    EXPECT_EQ(page["DTMFType_OptionTextList"], "Inband&RFC2833&Info&Info+Inband&Info+RFC2833&");
    EXPECT_EQ(page["DTMFType_OptionValueList"], "1&2&3&4&5&");
    EXPECT_EQ(page["SessionRefresher_OptionNum"], "2");
    EXPECT_EQ(page["ConferenceType_OptionTextList"], "Network&");
    EXPECT_EQ(page["LowLimitOfLocalSIPPort"], "1024");
    EXPECT_EQ(page["UpLimitOfLocalSIPPort"], "65535");
    for (const char* unmapped : {"Refresher", "SIPReTryTimer", "VsipAecMode", "VsipEnableIPCall"}) {
        EXPECT_EQ(page[unmapped], "") << unmapped;
    }
    EXPECT_EQ(page["LocalSIPPort"], "5062");
    EXPECT_EQ(page["RingTones"], "Ring1.wav");

    browser.Post(kAdvanced, {{"cCurAccount", "1"}});
    EXPECT_THAT(browser.Get(kAdvanced)["PortTypeSIP"], HasSubstr("11800~12000&5062~5070&5060~5060&"));
}

TEST_F(AccountPages, SignallingKeyIsMaskedAndKeptByTheMask) {
    EXPECT_EQ(browser.Get(kAdvanced)["SignalEncrypKey"], "");
    browser.Post(kAdvanced, {{"cSignalEncrypKey", "k3y"}});
    EXPECT_EQ(SavedSetting({Section::Account0, 81}), "k3y");
    EXPECT_EQ(browser.Get(kAdvanced)["SignalEncrypKey"], "********");

    bus.Take();
    // The mask stands for "unchanged", so nothing is stored or announced; an empty value, as
    // posted further down, is a new value and clears the key.
    EXPECT_EQ(browser.Post(kAdvanced, {{"cSignalEncrypKey", "********"}}).Result(), "0");
    EXPECT_EQ(SavedSetting({Section::Account0, 81}), "k3y");
    EXPECT_THAT(bus.Take(), IsEmpty());
    browser.Post(kAdvanced, {{"cSignalEncrypKey", ""}});
    EXPECT_EQ(SavedSetting({Section::Account0, 81}), "");
    EXPECT_THAT(Log(), Not(HasSubstr("k3y")));
}

TEST_F(AccountPages, TheQosScriptRunsWhenAsked) {
    EXPECT_EQ(browser.Post(kAdvanced, {{"cQOSSettingChanged", "1"}, {"cLocalSIPPort", "5090"}}).Result(), "0");
    EXPECT_TRUE(util::Exists("/tmp/qos.rules"));
    EXPECT_EQ(SavedSetting({Section::Account0, 21}), "5090");
}

// Slots 0, 1, 4 and 5 are shown: {enable, priority} of each.
struct CodecCase {
    std::array<std::pair<const char*, int>, 4> slots;
    const char* enabled;
    const char* disabled;
};

TEST_F(AccountPages, CodecsAreShownEnabledFirstByAnExchangeSort) {
    // A higher priority comes first: in the first case G729 has 3, PCMU 2 and G722 1, while PCMA,
    // the disabled one, is listed apart despite its 4.
    const CodecCase cases[] = {
        {{{{"1", 2}, {"0", 4}, {"1", 3}, {"1", 1}}}, "G729&PCMU&G722&", "PCMA&"},
        // Bringing slot 4 to the front moves slot 0 behind slot 1.
        {{{{"1", 1}, {"1", 1}, {"1", 2}, {"0", 0}}}, "G729&PCMA&PCMU&", "G722&"},
        // "2" takes part in no exchange, yet counts as enabled.
        {{{{"2", 9}, {"1", 1}, {"", 5}, {"1", 2}}}, "PCMU&G722&PCMA&", "G729&"},
    };
    for (const CodecCase& each : cases) {
        for (size_t i = 0; i < each.slots.size(); ++i) {
            // Slots lie 16 items apart from 512, so slot 4 begins at 512 + 4 * 16 = 576; its first
            // item enables it, and the one two further on is its priority.
            const Address slot{Section::Account0, std::array{512, 528, 576, 592}[i]};
            WriteSetting(slot, each.slots[i].first);
            WriteNumber(slot + 2, each.slots[i].second);
        }
        const Reply page = browser.Get(kAdvanced);
        EXPECT_EQ(page["EnableCodecs"], each.enabled);
        EXPECT_EQ(page["DisableCodecs"], each.disabled);
        EXPECT_EQ(page["EnableCodecsNum"], "3");
        EXPECT_EQ(page["DisableCodecsNum"], "1");
    }
    // Slot 4 is the disabled one of the last case. With the item after its enable switch emptied,
    // it is left out of the list.
    WriteSetting({Section::Account0, 577}, "");
    EXPECT_EQ(browser.Get(kAdvanced)["DisableCodecsNum"], "0");
}

TEST_F(AccountPages, PostedCodecListsBecomeTheOrder) {
    EXPECT_EQ(browser
                  .Post(kAdvanced, {{"cEnableCodecs", "G722"},
                                    {"cEnableCodecs", "PCMA"},
                                    {"cDisableCodecs", "PCMU"},
                                    {"cDisableCodecs", "G729"},
                                    {"cDisableCodecs", "iLBC"},
                                    {"cEnableCodecs", "no such codec"}})
                  .Result(),
              "0");
    EXPECT_EQ(SavedSetting({Section::Account0, 592}), "1");
    // Each list counts down for itself: G722 comes first among the enabled and gets 4, PCMA gets
    // 3; G729, second among the disabled, gets 3, and iLBC after it 2. The unknown name is passed
    // over.
    EXPECT_EQ(SavedSetting({Section::Account0, 594}), "4");
    EXPECT_EQ(SavedSetting({Section::Account0, 530}), "3");
    EXPECT_EQ(SavedSetting({Section::Account0, 512}), "0");
    EXPECT_EQ(SavedSetting({Section::Account0, 578}), "3");
    // A slot that the page does not show.
    EXPECT_EQ(SavedSetting({Section::Account0, 672}), "0");
    EXPECT_EQ(SavedSetting({Section::Account0, 674}), "2");
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 0 0"));

    const Reply page = browser.Get(kAdvanced);
    EXPECT_EQ(page["EnableCodecs"], "G722&PCMA&");
    // The enabled codecs keep the posted order; these do not, as PCMU was posted before G729.
    EXPECT_EQ(page["DisableCodecs"], "G729&PCMU&");
}

}  // namespace

namespace {

TEST_F(AccountPages, TheDeviceRegistersAnActiveAccountThatHasAServer) {
    StartProcess("phone");
    // Active, but without a server.
    browser.Post(kBasic, {{"cCurAccount", "1"}, {"cAccountActive", "1"}});
    // The choice of account 1 holds from the post before, so the server goes there and completes
    // what the registration needs.
    browser.Post(kBasic, {{"cFirstSIPServerAddr", "sip.example"}});
    EXPECT_TRUE(Eventually([] { return ReadSetting(setting::kRegistrationState + 1) == "2"; }));
    EXPECT_EQ(browser.Fragment(kBasic, "divStatus")["Status_Div"], "2");
    browser.Post(kBasic, {{"cAccountActive", "0"}});
    EXPECT_TRUE(Eventually([] { return ReadSetting(setting::kRegistrationState + 1) == "0"; }));
    EXPECT_EQ(ReadSetting(setting::kRegistrationState), "0");
}

}  // namespace
