#include "tests/support/web_test.h"

namespace {

using PushButtonPage = WebTest;
constexpr const char* kPath = "id=130&id=6";

TEST_F(PushButtonPage, ShowsTablesAccountsAndStates) {
    for (const auto& [key, value] : std::map<int, std::string>{{256, "10"}, {272, "10"}, {288, "10"}, {305, "a&b"}}) {
        WriteSetting({Section::Keys, key}, value);
    }
    WriteSetting(setting::kRegistrationState + 1, "2");
    WriteSetting({Section::Account1, 4}, "door");
    WriteSetting({Section::Features, 163}, "203");
    SetDeviceStatus(DeviceStatus::Talking);

    const Reply page = browser.Get(kPath);
    EXPECT_EQ(page["SoftKeyType"], "10&10&10&0&0&");
    EXPECT_EQ(page["SoftKeyValue"], "&&&a`Bb&&");
    EXPECT_EQ(page["NewSpeedDialKeyValue"], "&&&&");
    EXPECT_EQ(page["RegisteredAccountList"], "0&Auto&2&door&");
    EXPECT_EQ(page["PhoneTalkStatus"], "2");
    EXPECT_EQ(page["SpeedDialKeyValueList"], "&&&203&&&&&&&");
    EXPECT_EQ(page["SpeedDialKeyValue3"], "203");
    EXPECT_EQ(page["OpenRelay"], "");
    EXPECT_FALSE(page.Has("SoftKeyValue1"));
}

TEST_F(PushButtonPage, CloudInChargeSetsEveryRobinAccountWithoutABroadcast) {
    WriteSetting({Section::Door, 323}, "2");
    const Reply page = browser.Get(kPath);
    EXPECT_EQ(page["CloudStatus"], "2");
    EXPECT_EQ(page["RobinCallAccount"], "1;1;1;1;1;1;1;1;1;1;");
    EXPECT_EQ(SavedSetting({Section::Features, 246}), "1;1;1;1;1;1;1;1;1;1;");
    EXPECT_THAT(bus.Take(), IsEmpty());
}

TEST_F(PushButtonPage, TableCellsMakeSpeedDialKeys) {
    browser.Post(kPath, {{"cSoftKeyValue3", "101"}});
    EXPECT_EQ(SavedSetting({Section::Keys, 305}), "101");
    for (const int key : {256, 272, 288}) EXPECT_EQ(SavedSetting({Section::Keys, key}), "10") << key;
    EXPECT_THAT(bus.Take(), ElementsAre("all 0x1 30 0"));

    browser.Post(kPath, {{"cNewSpeedDialKeyValue2", "102"}, {"cSoftKeyValue", "100"}});
    EXPECT_EQ(SavedSetting({Section::Keys, 949}), "102");
    EXPECT_EQ(SavedSetting({Section::Keys, 916}), "10");
    EXPECT_EQ(SavedSetting({Section::Keys, 257}), "100");
}

TEST_F(PushButtonPage, ARowOutsideItsTableStoresNothing) {
    browser.Post(kPath, {{"cSoftKeyValue5", "1"}, {"cNewSpeedDialKeyValue4", "1"}, {"cSoftKeyValue-1", "1"}});
    EXPECT_THAT(bus.Take(), IsEmpty());
    for (const int key : {256, 337, 981}) EXPECT_EQ(SavedSetting({Section::Keys, key}), "") << key;
}

TEST_F(PushButtonPage, EverySectionThatChangedIsSavedInItsOrder) {
    browser.Post(kPath, {{"cChimeBell", "1"},
                         {"cDialInTime", "30"},
                         {"cSoftKeySelection", "1"},
                         {"cRobinCallEnable", "1"},
                         {"cDisplayType", "2"}});
    EXPECT_THAT(bus.Take(),
                ElementsAre("2 0xA009B 0 0", "all 0x1 24 0", "all 0x1 30 0", "all 0x1 26 0", "all 0x1 51 0"));
    EXPECT_EQ(SavedSetting({Section::Door, 244}), "1");
    EXPECT_EQ(SavedSetting({Section::Device, 337}), "30");
    EXPECT_EQ(SavedSetting({Section::Keys, 258}), "1");
    EXPECT_EQ(SavedSetting({Section::Features, 496}), "1");
    EXPECT_EQ(SavedSetting({Section::Door, 10}), "2");
}

TEST_F(PushButtonPage, CallStatusFragmentAndNoCodeInTheLog) {
    browser.Post(kPath, {{"cAdminCodeValue", "908172"}, {"cPublicKeyValue", "192837"}});
    EXPECT_THAT(Log(), Not(HasSubstr("908172")));
    EXPECT_THAT(Log(), Not(HasSubstr("192837")));
    EXPECT_EQ(browser.Fragment(kPath, "divWebCallStatus")["WebCallStatus_Div"], "0");
}

}  // namespace
