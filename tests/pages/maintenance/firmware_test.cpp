#include "framework/messages/msg_action.h"
#include "framework/uploads/upgrader.h"
#include "platform/include/devctrl.h"
#include "platform/include/libupd.h"
#include "tests/support/web_test.h"

namespace {

constexpr const char* kPath = "id=6&id=1";

class FirmwarePage : public WebTest {
protected:
    std::string Start() { return browser.Fragment(kPath, "divStartUpgrade")["StartUpgrade_Div"]; }

    // As divStartUpgrade leaves the device when its applications have stopped.
    static void Prepared() {
        SetDeviceStatus(DeviceStatus::UpgradingFromWeb);
        CIPCMsgAction::s_iUpgradeCheck = UpgradeCheck::Prepared;
        ASSERT_EQ(fcgiCom::GetShmAddr(), 0);
    }

    // As ./ctl firmware makes it.
    static std::string Image(const std::string& version) {
        return Shell("/app/bin/world firmware " + version + " 300000");
    }

    static std::string Firmware() {
        char version[64];
        devctrl_get_value_from_env(DEVCTRL_ENV_FIRMWARE, version, sizeof version);
        return version;
    }
};

TEST_F(FirmwarePage, ShowsVersionsAndTheChecks) {
    CIPCMsgAction::s_iUpgradeCheck = UpgradeCheck::UploadFailed;
    const Reply page = browser.Get(kPath);
    EXPECT_EQ(page["UpgradeStatus"], "-5");
    EXPECT_EQ(page["CfgUpgradeStatus"], "0");
    EXPECT_EQ(page["FirmwareVersion"], "1.0.0");
    EXPECT_EQ(page["HardwareVersion"], "1.0");

    EXPECT_EQ(browser.Fragment(kPath, "")["Status_Div"], "-5");
    EXPECT_EQ(browser.Fragment(kPath, "divUpgradeStatus")["Status_Div"], "-5");
    EXPECT_EQ(browser.Fragment(kPath, "divCheckPhoneStatus")["CheckPhoneStatus_Div"], "0");
    EXPECT_TRUE(browser.Fragment(kPath, "divNoSuchThing").values.empty());
    EXPECT_EQ(browser.Post(kPath, {{"cFirmwareVersion", "9"}}).Result(), "0");
    EXPECT_EQ(ReadSetting(setting::kFirmwareVersion), "1.0.0");
}

TEST_F(FirmwarePage, ABusyDeviceRefusesAndStaysAsItWas) {
    for (const auto& [status, refusal] : std::map<DeviceStatus, std::string>{{DeviceStatus::Talking, "-1"},
                                                                             {DeviceStatus::Provisioning, "-2"},
                                                                             {DeviceStatus::UpgradingByItself, "-3"}}) {
        SetDeviceStatus(status);
        EXPECT_EQ(Start(), refusal);
        EXPECT_EQ(GetDeviceStatus(), status);
        EXPECT_EQ(CIPCMsgAction::s_iUpgradeCheck, UpgradeCheck::None);
    }
    EXPECT_THAT(bus.Take(), IsEmpty());
}

// Here no init answers the script's killall, as none would on a device whose applications cannot be stopped.
TEST_F(FirmwarePage, AFailedStopEndsInTheFailedStatusWithTheMemoryAttached) {
    EXPECT_EQ(Start(), "-1");
    EXPECT_EQ(GetDeviceStatus(), DeviceStatus::UpgradeFailed);
    EXPECT_EQ(CIPCMsgAction::s_iUpgradeCheck, UpgradeCheck::Prepared);
    ASSERT_NE(g_shmAddr.load(), nullptr);
    EXPECT_EQ(libupd_get_state(g_shmAddr), LIBUPD_IMAGE_BAD);
    EXPECT_TRUE(util::Exists("/tmp/PhoneInUpgrade.flag"));
    EXPECT_THAT(bus.Take(), ::testing::Contains("all 0x3 0 0"));
}

TEST_F(FirmwarePage, AFailedRebootIsToldOnce) {
    CIPCMsgAction::s_iRebootCheck = RebootCheck::Failed;
    EXPECT_EQ(browser.Fragment(kPath, "divRebootStatus")["RebootStatus_Div"], "-1");
    EXPECT_EQ(browser.Fragment(kPath, "divRebootStatus")["RebootStatus_Div"], "0");

    EXPECT_EQ(browser.Fragment(kPath, "divReboot")["RebootStatus_Div"], "0");
    EXPECT_EQ(browser.Fragment(kPath, "divRebootStatus")["RebootStatus_Div"], "1");
}

// The upgrader is the simulator's own program, as the device would start it.
TEST_F(FirmwarePage, TheUpgraderInstallsASoundImage) {
    Prepared();
    const Reply reply = browser.PostFile(kPath, "&Operation=Upgrade&", "new.rom", Image("2.1.0"));
    EXPECT_EQ(reply["UpgradeStatus"], "1");
    EXPECT_EQ(CIPCMsgAction::s_iUpgradeCheck, UpgradeCheck::Accepted);
    EXPECT_TRUE(Eventually([] { return Firmware() == "2.1.0"; }));
}

TEST_F(FirmwarePage, TheUpgraderRefusesADamagedImage) {
    Prepared();
    std::string image = Image("2.1.0");
    image[150000] ^= 1;
    EXPECT_EQ(browser.PostFile(kPath, "&Operation=Upgrade&", "new.rom", image)["UpgradeStatus"], "-2");
    EXPECT_EQ(GetDeviceStatus(), DeviceStatus::UpgradeFailed);
    EXPECT_EQ(Firmware(), "");
    EXPECT_TRUE(browser.Get(kPath).Has("PhoneUsing"));
}

}  // namespace
