#include <poll.h>
#include <sys/wait.h>

#include "framework/messages/msg_action.h"
#include "framework/uploads/upgrader.h"
#include "platform/include/cfg_access.h"
#include "platform/include/devctrl.h"
#include "platform/include/libupd.h"
#include "platform/include/util/process.h"
#include "platform/include/util/unix_socket.h"
#include "platform/runtime/folders.h"
#include "tests/support/web_test.h"

namespace {

constexpr const char* kPath = "id=6&id=1";

class FirmwarePage : public WebTest {
protected:
    std::string Start() { return browser.Fragment(kPath, "divStartUpgrade")["StartUpgrade_Div"]; }

    // As divStartUpgrade leaves the device when its applications have stopped.
    static void Prepared() {
        // Both values are needed: the device status says who is upgrading, and the check says that
        // the page may go on to take the image.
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

    // An empty div name gives the same status as divUpgradeStatus, while an unknown name further
    // down gives no values at all.
    EXPECT_EQ(browser.Fragment(kPath, "")["Status_Div"], "-5");
    EXPECT_EQ(browser.Fragment(kPath, "divUpgradeStatus")["Status_Div"], "-5");
    EXPECT_EQ(browser.Fragment(kPath, "divCheckPhoneStatus")["CheckPhoneStatus_Div"], "0");
    EXPECT_TRUE(browser.Fragment(kPath, "divNoSuchThing").values.empty());
    // The post is answered as a success although the version cannot be set from here, so the
    // stored version has to be looked at as well.
    EXPECT_EQ(browser.Post(kPath, {{"cFirmwareVersion", "9"}}).Result(), "0");
    EXPECT_EQ(ReadSetting(setting::kFirmwareVersion), "1.0.0");
}

TEST_F(FirmwarePage, ABusyDeviceRefusesAndStaysAsItWas) {
    // Each kind of busy has its own refusal: a call gives -1, provisioning -2 and an upgrade of
    // the device's own -3. The status must come out as it went in, for example Talking before and
    // after.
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
    // A call in progress is refused with the same -1, so the status and the check below are what
    // show that the stop was tried and failed.
    EXPECT_EQ(Start(), "-1");
    EXPECT_EQ(GetDeviceStatus(), DeviceStatus::UpgradeFailed);
    EXPECT_EQ(CIPCMsgAction::s_iUpgradeCheck, UpgradeCheck::Prepared);
    ASSERT_NE(g_shmAddr.load(), nullptr);
    EXPECT_EQ(libupd_get_state(g_shmAddr), LIBUPD_IMAGE_BAD);
    EXPECT_TRUE(util::Exists("/tmp/PhoneInUpgrade.flag"));
    // The broadcast goes out before the stop is tried, so it is on the bus even though the upgrade
    // got no further.
    EXPECT_THAT(bus.Take(), ::testing::Contains("all 0x3 0 0"));
}

// Stands in for the device's init, which the upgrade asks to stop its applications and to start them again. Of those
// it runs the phone, which opens the door.
class Init {
public:
    Init() {
        // The phone is started before the thread exists, and the destructor touches it only after
        // the thread has ended. So m_phone has one user at a time and needs no lock.
        StartPhone();
        m_thread = std::jthread([this](const std::stop_token& stop) {
            const util::Descriptor control = util::BindUnixSocket(RunPath("init.control"), SOCK_SEQPACKET);
            // The wait lasts at most 20 ms, so that a request to stop is noticed soon even when
            // nobody calls.
            for (pollfd call{control.Get(), POLLIN, 0}; !stop.stop_requested(); call.revents = 0) {
                if (poll(&call, 1, 20) == 1) Answer(control);
            }
        });
    }
    // The thread holds a pointer to this object, so the object must not be copied.
    Init(const Init&) = delete;
    ~Init() {
        // Assigning an empty jthread asks the old one to stop and joins it. Were the phone stopped
        // first, a late "start" could bring it up again and leave it running after the test.
        m_thread = {};
        StopPhone();
    }

    std::vector<std::string> Asked() {
        const std::scoped_lock lock(m_mutex);
        return m_asked;
    }

private:
    void Answer(const util::Descriptor& control) {
        const util::Descriptor caller(accept4(control.Get(), nullptr, nullptr, SOCK_CLOEXEC));
        std::array<char, 256> packet{};
        const ssize_t length = recv(caller.Get(), packet.data(), packet.size(), 0);
        if (length <= 0) return;
        // The words arrive each ended by a zero byte. The last zero is dropped and the others
        // become spaces, so "killall\0sip\0phone\0autop\0" is kept as "killall sip phone autop".
        std::string words(packet.data(), static_cast<size_t>(length - 1));
        std::ranges::replace(words, '\0', ' ');
        if (words.starts_with("killall ")) StopPhone();
        if (words.starts_with("start ")) StartPhone();
        {
            // The request is recorded only after it has been carried out. A test that sees "start
            // ..." in Asked() can therefore count on the phone being up.
            const std::scoped_lock lock(m_mutex);
            m_asked.push_back(words);
        }
        // The answer is sent last, so that the caller goes on only when the phone has really
        // stopped or started. MSG_NOSIGNAL keeps a caller that has hung up from ending the test
        // program with SIGPIPE.
        const char done = 0;
        send(caller.Get(), &done, 1, MSG_NOSIGNAL);
    }

    void StartPhone() {
        // A start while the phone runs does nothing, so there is at most one phone.
        if (m_phone > 0) return;
        // An earlier phone's socket would satisfy the wait below at once, before the new phone
        // listens.
        util::Remove(RunPath("phone.control"));
        // With exec the phone takes the shell's place, so m_phone is the phone's own process and
        // SIGTERM reaches it.
        m_phone = util::SpawnShell("exec /app/bin/phone");
        EXPECT_TRUE(Eventually([] { return util::Exists(RunPath("phone.control")); }));
    }

    void StopPhone() {
        if (m_phone <= 0) return;
        kill(m_phone, SIGTERM);
        // Waiting makes sure that the phone is gone on return and leaves no zombie. The -1 put in
        // its place turns a second stop into nothing and lets StartPhone() start anew.
        waitpid(std::exchange(m_phone, -1), nullptr, 0);
    }

    pid_t m_phone = -1;
    std::mutex m_mutex;
    std::vector<std::string> m_asked;  // guarded by m_mutex
    std::jthread m_thread;
};

// The member init is built before the constructor's body runs, so the phone is already up when the
// hold time and the user are stored.
class FirmwareUpgradeAtTheDoor : public FirmwarePage {
protected:
    FirmwareUpgradeAtTheDoor() {
        // Long enough for the relay to be still on when CardOpens() reads it.
        WriteNumber({Section::Door, 158}, 60);  // relay A's hold time
        util::ReplaceFile("/tmp/users.xml",
                          R"(<Users><User UserID="1" Name="Ann"><Card Code="AAAA0001"/></User></Users>)");
        EXPECT_EQ(cfg_import_user_xml("/tmp/users.xml"), 0);
    }

    static bool CardOpens() {
        // The relay is switched off first, so that a 1 afterwards comes from this card and not
        // from an earlier one that is still holding the door.
        devctrl_set_relay(0, 0);
        return rl_system_ex("/app/bin/world card AAAA0001", 10, RL_DEBUG) == 0 && devctrl_get_relay(0) == 1;
    }

    Init init;
};

TEST_F(FirmwareUpgradeAtTheDoor, AFullDiskRefusesTheUpgradeBeforeAnythingStops) {
    FillTmp();
    EXPECT_EQ(Start(), "-5");
    EXPECT_EQ(GetDeviceStatus(), DeviceStatus::Free);
    EXPECT_EQ(CIPCMsgAction::s_iUpgradeCheck, UpgradeCheck::None);
    // The room is checked before init is asked for anything, which is why the door still opens at
    // the end.
    EXPECT_THAT(init.Asked(), IsEmpty());
    EXPECT_THAT(bus.Take(), Not(::testing::Contains("all 0x3 0 0"))) << "nobody was told to release resources";
    EXPECT_TRUE(CardOpens());
}

TEST_F(FirmwareUpgradeAtTheDoor, AFailedUpgradeStartsTheStoppedApplicationsAgain) {
    ASSERT_EQ(Start(), "0");
    EXPECT_THAT(init.Asked(), ElementsAre("killall sip phone autop"));
    // With the phone stopped nothing handles the card, which also proves that the success at the
    // end comes from the restart.
    EXPECT_FALSE(CardOpens());

    std::string image = Image("2.1.0");
    // Flips one bit in the middle and keeps the length, so only a check of the contents can find
    // the damage.
    image[150000] ^= 1;
    EXPECT_EQ(browser.PostFile(kPath, "&Operation=Upgrade&", "new.rom", image)["UpgradeStatus"], "-2");
    EXPECT_EQ(GetDeviceStatus(), DeviceStatus::UpgradeFailed);
    // The restart may come after the reply to the upload, so the test waits for the second request
    // before it compares the list and tries the card.
    EXPECT_TRUE(Eventually([&] { return init.Asked().size() == 2; }));
    EXPECT_THAT(init.Asked(), ElementsAre("killall sip phone autop", "start sip phone autop"));
    EXPECT_TRUE(CardOpens());
}

TEST_F(FirmwarePage, AFailedRebootIsToldOnce) {
    CIPCMsgAction::s_iRebootCheck = RebootCheck::Failed;
    // Telling the failure clears it: the first poll gives -1, the second 0. After divReboot the
    // same poll gives 1.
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
    // The page answers as soon as the upgrader has accepted the image. The version changes only
    // when the upgrader is done, hence the wait.
    EXPECT_TRUE(Eventually([] { return Firmware() == "2.1.0"; }));
}

TEST_F(FirmwarePage, TheUpgraderRefusesADamagedImage) {
    Prepared();
    std::string image = Image("2.1.0");
    image[150000] ^= 1;
    EXPECT_EQ(browser.PostFile(kPath, "&Operation=Upgrade&", "new.rom", image)["UpgradeStatus"], "-2");
    EXPECT_EQ(GetDeviceStatus(), DeviceStatus::UpgradeFailed);
    // No version has been written to the environment, where a finished upgrade would have left
    // 2.1.0.
    EXPECT_EQ(Firmware(), "");
    EXPECT_TRUE(browser.Get(kPath).Has("PhoneUsing"));
}

}  // namespace
