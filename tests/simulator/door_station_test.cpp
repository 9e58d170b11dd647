// The simulated door station lets in whom the access pages let in, when they do, by the relays that they name.
#include <chrono>

#include "platform/include/cfg_access.h"
#include "platform/include/devctrl.h"
#include "platform/include/util/text.h"
#include "tests/support/web_test.h"

namespace {

constexpr const char* kUsers = "id=130&id=18";
constexpr Address kAtRestA{Section::Door, 155};
constexpr Address kHoldA{Section::Door, 158};
constexpr Address kPublicCodeOn{Section::Door, 22};
constexpr Address kPublicCode{Section::Door, 26};
constexpr Address kPrivatePinsOn{Section::Door, 27};

// Wednesday, 4 March 2026, 10:00 on the device's clock.
void SetClock() {
    RL_TIME_T local{.weekday = 3, .day = 4, .month = 3, .year = 2026, .second = 0, .minute = 0, .hour = 10};
    const timeval now{rl_time_encode(&local), 0};
    ASSERT_EQ(rl_settimeofday(&now), 0);
}

void Import(int (*import)(const char*), const std::string& file) {
    ASSERT_TRUE(util::ReplaceFile("/tmp/import.xml", file));
    ASSERT_GE(import("/tmp/import.xml"), 0) << file;
}

class DoorStation : public WebTest {
protected:
    DoorStation() {
        SetClock();
        Import(cfg_import_schedule_xml, R"(<Schedules>
            <Schedule ID="1001" Name="Office hours" Date="2026-01-01/2026-12-31" Days="12345" Time="08:00-18:00"/>
            <Schedule ID="1002" Name="Long ago" Date="2019-01-01/2019-12-31"/>
            <Schedule ID="1003" Name="Weekends" Days="60"/>
            <Schedule ID="1004" Name="Evenings" Time="18:00-22:00"/>
            <Schedule ID="1005" Name="Nights" Time="22:00-11:00"/>
        </Schedules>)");
        Import(cfg_import_user_xml, R"(<Users>
            <User UserID="1" Name="Ann" ScheduleRelay="1002-1;"><Card Code="AAAA0001"/></User>
            <User UserID="2" Name="Bob" ScheduleRelay="1001-1;"><Card Code="BBBB0002"/></User>
            <User UserID="3" Name="Cid" ScheduleRelay="1002-1;1001-23;"><Card Code="CCCC0003"/></User>
            <User UserID="4" Name="Dee"><Card Code="DDDD0004"/><PIN Code="2468"/></User>
            <User UserID="5" Name="Eve" ScheduleRelay="9999-1;"><Card Code="EEEE0005"/></User>
            <User UserID="6" Name="Fay" ScheduleRelay="1003-1;1004-2;1005-3;"><PIN Code="1357"/></User>
        </Users>)");
        util::ReplaceFile(kCardKeyFile, R"(<ICKeys>
            <Key ID="1" Name="Cleaner" Code="0000C1EA" Door="2" Days="12345" Start="06:00" End="09:00"/>
            <Key ID="2" Name="Porter" Code="0000B0B0" Door="2" Days="3" Start="09:00" End="11:00"/>
            <Key ID="3" Name="Weekend" Code="0000DA75" Days="60"/>
            <Key ID="4" Name="Scheduled" Code="0000CAFE" Door="3" Days="1234560" Schedules="1002/1001"/>
            <Key ID="5" Name="Old" Code="00000DD0" Schedules="1002"/>
            <Key ID="6" Name="Master" Code="000ADA11" Admin="1"/>
            <Key ID="7" Name="Elsewhere" Code="00000E15" Door="4" Days="1234560"/>
            <Key ID="8" Name="No day" Code="0000D0D0" Start="06:00" End="20:00"/>
        </ICKeys>)");
        util::ReplaceFile(kPrivateKeyFile, R"(<PrivateKeys>
            <Key ID="1" Name="Janitor" Code="9090" Days="3"/>
            <Key ID="2" Name="Late" Code="8080" Days="1234560" Start="20:00" End="23:00"/>
        </PrivateKeys>)");
        WriteNumber(kPublicCodeOn, 1);
        WriteSetting(kPublicCode, "4321");
        WriteNumber(kPrivatePinsOn, 1);
        for (int relay = 0; relay < 3; ++relay) WriteNumber(kHoldA + relay, 60);
        StartProcess("phone");
    }

    // The relays that are open, such as "AC", and the access log's newest entry.
    static std::string Try(const std::string& road, const std::string& code) {
        Shell("/app/bin/world " + road + " " + code);
        std::string open;
        for (int relay = 0; relay < 3; ++relay) {
            if (devctrl_get_relay(relay) == 1) open += static_cast<char>('A' + relay);
            devctrl_set_relay(relay, 0);
        }
        return open + " " + Newest();
    }

    // "type status name date HH:MM"
    static std::string Newest() {
        DOOR_HISTORY_DATA_T* history = cfg_get_ic_history_list();
        std::string newest;
        for (const DOOR_HISTORY_DATA_T* entry = history; entry != nullptr; entry = entry->next) {
            newest = util::Format("%d %d %s %s %.5s", entry->keyType, entry->status, entry->keyName, entry->date,
                                  entry->time);
        }
        cfg_destory_history_list(history);
        return newest;
    }
};

TEST_F(DoorStation, DecidesByTheSchedulesHoursDaysAndRelaysThatThePagesStore) {
    // Key types: 0 card key, 1 private PIN, 2 public code, 3 user's card, 4 user's PIN. Status: the relays that opened,
    // 1 for A, 2 for B, 4 for C; or why none did: -1 unknown, -2 not in force, -3 switched off, -4 admin card, 0 other.
    const struct {
        const char* road;
        const char* code;
        const char* expected;
    } cases[] = {
        {"card", "AAAA0001", " 3 -2 Ann"},  // its only schedule ended years ago
        {"card", "BBBB0002", "A 3 1 Bob"},
        {"card", "bbbb0002", "A 3 1 Bob"},  // the reader gives capitals
        {"card", "CCCC0003", "BC 3 6 Cid"},
        {"card", "DDDD0004", "A 3 1 Dee"},  // no schedule: at any time, on relay A
        {"card", "EEEE0005", " 3 -2 Eve"},  // a schedule that does not exist
        {"code", "1357", "C 4 4 Fay"},      // not at weekends, nor in the evening, but until 11:00 at night
        {"code", "2468", "A 4 1 Dee"},
        {"card", "0000C1EA", " 0 -2 Cleaner"},  // too late
        {"card", "0000B0B0", "B 0 2 Porter"},
        {"card", "0000DA75", " 0 -2 Weekend"},
        {"card", "0000CAFE", "C 0 4 Scheduled"},  // one of its schedules is in force
        {"card", "00000DD0", " 0 -2 Old"},
        {"card", "00000E15", " 0 0 Elsewhere"},  // no such door
        {"card", "0000D0D0", " 0 -2 No day"},    // within its hours, but on none of its days
        {"card", "12345678", " 0 -1 "},
        {"code", "9090", "A 1 1 Janitor"},
        {"code", "8080", " 1 -2 Late"},
        {"code", "4321", "A 2 1 "},
        {"code", "5555", " 1 -1 "},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(Try(each.road, each.code), std::string(each.expected) + " 2026-03-04 10:00")
            << each.road << " " << each.code;
    }

    WriteNumber(kPublicCodeOn, 0);
    WriteNumber(kPrivatePinsOn, 0);
    EXPECT_THAT(Try("code", "4321"), HasSubstr(" 2 -3 "));
    EXPECT_THAT(Try("code", "9090"), HasSubstr(" 1 -3 Janitor"));
    EXPECT_THAT(Try("code", "2468"), HasSubstr("A 4 1 Dee")) << "a user's PIN is no private PIN";
}

TEST_F(DoorStation, TheAdminCardSwitchesTheAdminModeAndOpensNothing) {
    const auto shown = [&] { return browser.Fragment(kUsers, "divAdminCardActive")["AdminCardActive_Div"]; };
    EXPECT_THAT(Try("card", "000ADA11"), HasSubstr(" 0 -4 Master"));
    EXPECT_TRUE(Eventually([&] { return shown() == "1"; }));
    Try("card", "000ADA11");
    EXPECT_TRUE(Eventually([&] { return shown() == "0"; }));
}

TEST_F(DoorStation, ARelayOpensForItsHoldTimeAndThenReturnsToRest) {
    WriteNumber(kHoldA, 1);
    const auto opened = std::chrono::steady_clock::now();
    Shell("/app/bin/world card DDDD0004");
    EXPECT_EQ(devctrl_get_relay(0), 1);
    EXPECT_TRUE(Eventually([] { return devctrl_get_relay(0) == 0; }));
    EXPECT_GE(std::chrono::steady_clock::now() - opened, std::chrono::seconds(1));

    // An inverted relay is active at rest.
    WriteNumber(kAtRestA, 1);
    devctrl_set_relay(0, 1);
    Shell("/app/bin/world code 2468");
    EXPECT_EQ(devctrl_get_relay(0), 0);
    EXPECT_TRUE(Eventually([] { return devctrl_get_relay(0) == 1; }));
}

TEST_F(DoorStation, ADoorOpeningWebRequestOpensTheRelayThatTheRelayPageNames) {
    WriteNumber({Section::Door, 175}, 1);
    WriteSetting({Section::Door, 177}, "door");
    WriteSetting({Section::Door, 178}, "secret");
    WriteNumber({Section::Door, 179}, 2);
    EXPECT_THAT(Browser().Send("action=OpenDoor&UserName=door&Password=guess").text, HasSubstr("Wrong Password"));
    EXPECT_EQ(devctrl_get_relay(2), 0);
    EXPECT_THAT(Browser().Send("action=OpenDoor&UserName=door&Password=secret").text, HasSubstr("\"OK\""));
    EXPECT_EQ(devctrl_get_relay(2), 1);
    EXPECT_EQ(devctrl_get_relay(0), 0);
}

}  // namespace
