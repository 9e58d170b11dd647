#include "framework/messages/msg_action.h"
#include "framework/uploads/upgrader.h"
#include "framework/uploads/upload_watchdog.h"
#include "platform/include/libupd.h"
#include "tests/support/web_test.h"

namespace {

class FirmwareRoad : public WebTest {
protected:
    FirmwareRoad() {
        StartUpgrade();
        // The host starts the real upgrader only once. Started now, while there is no image, it looks and goes, so
        // that no late answer of its own can fall into a later upgrade of the test.
        fcgiCom::InvokeUpgrader();
        EXPECT_TRUE(Logged("upgrader: no image to install"));
    }

    static void StartUpgrade() {
        SetDeviceStatus(DeviceStatus::UpgradingFromWeb);
        CIPCMsgAction::s_iUpgradeCheck = UpgradeCheck::Prepared;
        fcgiCom::GetShmAddr();
        libupd_set_state(g_shmAddr, LIBUPD_NO_IMAGE);
    }

    // Stands in for the upgrader, which is only started once, and refuses the image.
    Reply Post(const std::string& image) {
        const std::jthread upgrader([] {
            Eventually([] { return libupd_get_state(g_shmAddr) != LIBUPD_NO_IMAGE; });
            Receive(Message::UpgraderState, static_cast<int>(UpgraderReport::BadImage));
        });
        return browser.PostFile("id=1", "&Operation=Upgrade&", "image.rom", image);
    }

    static bool Logged(const char* text) {
        return Eventually([&] { return Log().find(text) != std::string::npos; });
    }

    static bool UpgradeFails() {
        return Eventually([] { return libupd_get_state(g_shmAddr) == LIBUPD_IMAGE_BAD; }) &&
               GetDeviceStatus() == DeviceStatus::UpgradeFailed;
    }
};

TEST_F(FirmwareRoad, AnImageOfAnySizeThatFitsArrivesByteForByte) {
    for (const size_t size : {size_t{1}, size_t{50}, size_t{9990}, size_t{20440}, size_t{20480}, size_t{30700},
                              libupd_get_rom_capacity()}) {
        std::string image = "%41+\r\n--" + std::string(1, '\0') + std::to_string(size);
        while (image.size() < size) image += image;
        image.resize(size);

        StartUpgrade();
        Post(image);
        EXPECT_EQ(libupd_get_state(g_shmAddr), LIBUPD_IMAGE_READY) << size;
        EXPECT_TRUE(std::string_view(fcgiCom::GetShmAddrOfRom(), size) == image) << size;
    }
}

TEST_F(FirmwareRoad, EveryFailureEndsInTheFailedStatus) {
    const std::string head = "--b\r\n\r\n&Operation=Upgrade&\r\n--b\r\nContent-Type: x\r\n\r\n";
    const char* multipart = "multipart/form-data; boundary=b";
    const std::map<std::string, std::function<void()>> kFailures = {
        {"too large",
         [&] {
             browser.Send("id=1", multipart, head + std::string(libupd_get_rom_capacity() + 1, 'x') + "\r\n--b--");
         }},
        {"never closed", [&] { browser.Send("id=1", multipart, head + "image"); }},
        {"ends early", [&] { browser.Send("id=1", multipart, head + std::string(30000, 'x'), 90000); }},
        {"a form", [&] { browser.Post("id=1", {}, "Upgrade"); }},
        {"no post", [&] { browser.Send("id=1&Operation=Upgrade"); }},
        {"no page", [&] { browser.Send("id=77&Operation=Upgrade"); }},
        {"no memory", [&] { g_shmAddr = nullptr, browser.Send("id=1", multipart, head + "image\r\n--b--"); }},
    };
    for (const auto& [what, fail] : kFailures) {
        StartUpgrade();
        fail();
        EXPECT_TRUE(UpgradeFails()) << what;
    }
}

TEST_F(FirmwareRoad, TheWatchdogFailsAnImageThatNeverComes) {
    ASSERT_TRUE(StartUploadWatchdog());
    AdvanceClock(60);
    EXPECT_TRUE(UpgradeFails());
    EXPECT_EQ(CIPCMsgAction::s_iUpgradeCheck, UpgradeCheck::UploadFailed);
}

TEST_F(FirmwareRoad, TheWatchdogFailsAnImageThatStallsOrVanishes) {
    for (const bool stalls : {true, false}) {
        StartUpgrade();
        StartUploadWatchdog();
        util::ReplaceFile("/tmp/spool", "data");
        rename("/tmp/spool", "/tmp/webup/spool");
        ASSERT_TRUE(Eventually([] { return CIPCMsgAction::s_iUpgradeCheck == UpgradeCheck::Arriving; }));
        if (stalls) AdvanceClock(60);
        if (!stalls) util::Remove("/tmp/webup/spool");
        EXPECT_TRUE(Logged(stalls ? "uploading rom time out" : "upSizeNow insane"));
        EXPECT_TRUE(UpgradeFails());
    }
}

TEST_F(FirmwareRoad, TheWatchdogIsContentWithAnImageThatItNeverSaw) {
    StartUploadWatchdog();
    CIPCMsgAction::s_iUpgradeCheck = UpgradeCheck::Reading;
    AdvanceClock(60);
    EXPECT_TRUE(Logged("UPLOAD_FINISHED"));
    EXPECT_EQ(GetDeviceStatus(), DeviceStatus::UpgradingFromWeb);
}

// A call sets the device status while it lasts, and frees it at its end; the upgrader still waits for a reboot.
TEST_F(FirmwareRoad, AFailedUpgradeStillAsksForTheRebootAfterACall) {
    const auto status = [](DeviceStatus now) {
        SetDeviceStatus(now);
        Receive(Message::SectionChanged, static_cast<int>(Section::Status));
        return GetDeviceStatus();
    };
    EXPECT_EQ(status(DeviceStatus::Free), DeviceStatus::Free) << "before any failure";
    EXPECT_EQ(status(DeviceStatus::Talking), DeviceStatus::Talking);
    Receive(Message::UpgraderState, static_cast<int>(UpgraderReport::BadImage));
    EXPECT_EQ(GetDeviceStatus(), DeviceStatus::Talking) << "a call is shown while it lasts";
    EXPECT_EQ(status(DeviceStatus::Free), DeviceStatus::UpgradeFailed);
    EXPECT_EQ(browser.Get("id=1")["PhoneUpgradeFaildReason"], "-2");
    EXPECT_EQ(status(DeviceStatus::Talking), DeviceStatus::Talking);
    EXPECT_EQ(status(DeviceStatus::Free), DeviceStatus::UpgradeFailed);
}

}  // namespace
