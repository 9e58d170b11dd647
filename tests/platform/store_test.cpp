/*
 * Tests the settings, the XML lists and the database behind them, with other processes, other
 * connections and reboots as witnesses. Settings are shared at once but outlast a boot only when
 * their section was saved. Lists and database changes can be held and finished together, and each
 * of them must then act as it would alone. Full disks, broken files and refused rows check that a
 * failure keeps the former state.
 */
#include <sqlite3.h>
#include <sys/stat.h>

#include <thread>

#include "platform/include/cfg_access.h"
#include "platform/include/cfg_directory.h"
#include "platform/include/util/text.h"
#include "platform/store/database.h"
#include "platform/store/saved_settings.h"
#include "platform/store/xml_file.h"
#include "tests/support/device.h"

namespace {

// Section::Door is 51 and Section::Features is 24 in the addresses given to the other process.
constexpr Address kLiftAddress{Section::Door, 257};
constexpr Address kOtherSection{Section::Features, 805};

void Reboot() { Shell("sh /app/scripts/boot.sh"); }
std::string SeenByAnotherProcess(const char* address) { return Shell(std::string("/app/bin/world get ") + address); }

TEST(Store, ProcessesSeeEachOthersSetsAtOnce) {
    ASSERT_EQ(WriteSetting(kLiftAddress, "from here"), 0);
    EXPECT_EQ(SeenByAnotherProcess("51 257"), "from here\n");
    // The arguments are triples of section, number and value, so this sets two addresses in one
    // call.
    Shell("/app/bin/world set 51 257 'from there' 99 1 42");
    EXPECT_EQ(ReadSetting(kLiftAddress), "from there");
    EXPECT_EQ(cfg_get_int(99, 1, 7), 42);
    // The last argument is what an address without a value gives.
    EXPECT_EQ(cfg_get_int(99, 2, 7), 7);
}

TEST(Store, ABootKeepsSavedSectionsAndOfTheStatusOnlyTheHostName) {
    WriteSetting(kLiftAddress, "saved");
    WriteSetting(kOtherSection, "not saved");
    WriteSetting(setting::kHostName, "gate");
    SetDeviceStatus(DeviceStatus::UpgradeFailed);
    ASSERT_EQ(SaveSection(Section::Door), 0);
    ASSERT_EQ(SaveSection(Section::Status), 0);
    // Changed after its section was saved, so the boot must bring back "saved" and not this.
    WriteSetting(kLiftAddress, "changed later");

    Reboot();
    EXPECT_EQ(SeenByAnotherProcess("51 257"), "saved\n");
    EXPECT_EQ(SeenByAnotherProcess("24 805"), "\n");
    EXPECT_EQ(SeenByAnotherProcess("29 17"), "gate\n");
    // The status was saved together with the host name, yet it starts again from 0: a failed
    // upgrade is not carried over a boot.
    EXPECT_EQ(SeenByAnotherProcess("29 5"), "0\n");
    // Lists whatever grants a permission to group or others; an empty answer means that nothing
    // does.
    EXPECT_EQ(Shell("find /config/store.db /tmp/.run /app/factory/* -perm /077"), "");
}

TEST(Store, AFullDiskFailsTheSaveAndKeepsTheOldValues) {
    WriteSetting(kLiftAddress, "old");
    ASSERT_EQ(SaveSection(Section::Door), 0);
    // Uses up the space under /config, so the save has no room to write.
    FillConfig();
    WriteSetting(kLiftAddress, "new");
    EXPECT_EQ(SaveSection(Section::Door), -1);
    // The new value is still the current one; just the saved copy stays at "old", and the boot
    // below returns to it.
    EXPECT_EQ(SavedSetting(kLiftAddress), "old");

    Reboot();
    EXPECT_EQ(SeenByAnotherProcess("51 257"), "old\n");
}

TEST(Store, AResetReturnsToTheFirstPasswordAndKeepsTheFirmwareVersion) {
    WriteSetting(setting::kFirstWebAccount + 1, "changed");
    SaveSection(Section::Device);
    util::ReplaceFile("/config/Door/left-over", "x");
    // The version lies outside /config and is read again at boot, so a reset does not lose it.
    Shell("mkdir -p /nvram/env; printf 2.5 >/nvram/env/FIRMWARE");
    ASSERT_EQ(cfg_reset_to_factory(), 0);

    Reboot();
    EXPECT_EQ(SeenByAnotherProcess("26 325"), "first-password\n");
    EXPECT_EQ(SeenByAnotherProcess("51 13"), "1\n");
    EXPECT_EQ(SeenByAnotherProcess("29 2"), "2.5\n");
    EXPECT_FALSE(util::Exists("/config/Door/left-over"));
    Shell("cmp /app/factory/Cert/Server/Server.pem /config/Cert/Server/Server.pem");
}

TEST(Store, TheResetFlagIsLoweredOnceThePasswordHasChanged) {
    WriteNumber(setting::kFactoryResetFlag, 1);
    StartProcess("phone");
    // Without the pause the next check could pass before the phone process had looked at the flag.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(ReadNumber(setting::kFactoryResetFlag), 1);
    WriteSetting(setting::kFirstWebAccount + 1, "changed");
    // The process lowers the flag by itself and saves it, so the change is waited for.
    EXPECT_TRUE(Eventually([] { return SavedSetting(setting::kFactoryResetFlag) == "0"; }));
}

TEST(Store, RefusesAnUpgradeWhileBusy) {
    // Pairs the present status with the expected answer. States 0 and 6 let the upgrade begin,
    // which gives 0 and moves the status to 5; states 2 to 5 are answered with themselves and
    // stay.
    for (const auto& [status, result] : std::map<int, int>{{0, 0}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 0}}) {
        SetDeviceStatus(DeviceStatus::Free);
        // Written past SetDeviceStatus, which could refuse the very states to be set up here.
        WriteNumber(setting::kDeviceStatus, status);
        EXPECT_EQ(SetDeviceStatus(DeviceStatus::UpgradingFromWeb), result);
        EXPECT_EQ(ReadNumber(setting::kDeviceStatus), result == 0 ? 5 : status);
    }
}

struct Entry {
    int id;
    // Holds seven characters and the terminator.
    char name[8];
};

// Ties each attribute to its member. The list uses this one function for reading and for writing,
// so the two cannot drift apart.
void Fields(store::XmlFields& field, Entry& entry) {
    field("ID", entry.id);
    field("Name", entry.name);
}

TEST(XmlList, FollowsItsFileAndNeverWritesOverWhatItCannotRead) {
    store::XmlList<Entry> list("/config/list.xml", "List", {"Entry", Fields});
    const auto append = [](std::vector<Entry>& entries) {
        entries.push_back({7, "<&\">"});
        return 0;
    };
    // A missing file is an empty list, unlike the empty file further down, which is a broken one.
    EXPECT_TRUE(list.Read()->empty());
    ASSERT_EQ(list.Change(append), 0);
    EXPECT_STREQ(list.Read()->at(0).name, "<&\">");
    // Compares the two pointers, not the entries: an unchanged file has to give the same parsed
    // list.
    EXPECT_EQ(list.Read(), list.Read()) << "parsed again although unchanged";

    util::ReplaceFile("/config/list.xml", "<List><Entry ID='1' Name='much too long'/></List>");
    // Too long a name is cut to seven characters, "much to", while the list still counts as
    // readable.
    EXPECT_STREQ(list.Read()->at(0).name, "much to");

    for (const char* broken :
         {"<List><Entry ID='x'/></List>", "<Other/>", "<List>", "<List/><List/>", "<List/>x", ""}) {
        util::ReplaceFile("/config/list.xml", broken);
        EXPECT_EQ(list.Read(), nullptr) << broken;
        // Changing an unreadable list would write a new one over it, so the edit is refused.
        EXPECT_EQ(list.Change(append), -1);
    }

    // Replace needs nothing from the old contents and is therefore the way out of a broken file.
    ASSERT_EQ(list.Replace({}), 0);
    FillConfig();
    EXPECT_EQ(list.Change(append), -1);
    // The failed write must not leave the new entry in the list kept in memory.
    EXPECT_TRUE(list.Read()->empty());
}

// While changes are held, their thread reads them back at once, others read the file, and the file is written once.
TEST(XmlList, HeldChangesAreWrittenOnceAndOnlyOnWrite) {
    store::XmlList<Entry> list("/config/list.xml", "List", {"Entry", Fields});
    const auto append = [](int id) {
        return [id](std::vector<Entry>& entries) {
            entries.push_back({id, "x"});
            return 0;
        };
    };
    {
        store::HeldListChanges held;
        EXPECT_EQ(list.Change(append(1)), 0);
        EXPECT_EQ(list.Change(append(2)), 0);
        EXPECT_EQ(list.Read()->size(), 2U);
        // Holding belongs to the thread that began it; another thread still finds no file and so
        // an empty list.
        std::thread([&] { EXPECT_TRUE(list.Read()->empty()); }).join();
        EXPECT_FALSE(util::Exists("/config/list.xml"));
        EXPECT_TRUE(held.Write());
    }
    EXPECT_EQ(list.Read()->size(), 2U);
    {
        const store::HeldListChanges held;
        // Accepted while held, then dropped when held goes out of scope without Write.
        EXPECT_EQ(list.Change(append(3)), 0);
    }
    EXPECT_EQ(list.Read()->size(), 2U) << "nothing is written without Write";
}

// An edit that fails after it has changed the list leaves it as it was, held or not: the store's key import merges
// first and only then finds the list too long.
TEST(XmlList, AFailedEditLeavesTheListAsItWasAlsoWhileHeld) {
    store::XmlList<Entry> list("/config/list.xml", "List", {"Entry", Fields});
    const auto append = [](int result) {
        // Adds the entry first and then returns the result, so a result other than 0 is a failure
        // that has already altered the list.
        return [result](std::vector<Entry>& entries) {
            entries.push_back({result, "x"});
            return result;
        };
    };
    const auto appendAndFail = append(1);
    {
        store::HeldListChanges held;
        ASSERT_EQ(list.Change(append(0)), 0);
        EXPECT_EQ(list.Change(appendAndFail), 1);
        // The entry from append(0) stays while the failed one goes: a failure undoes its own edit
        // and not the earlier held ones.
        EXPECT_EQ(list.Read()->size(), 1U);
        EXPECT_TRUE(held.Write());
    }
    EXPECT_EQ(list.Read()->size(), 1U);
    EXPECT_EQ(list.Change(appendAndFail), 1);
    EXPECT_EQ(list.Read()->size(), 1U);

    std::string keys = "<ICKeys>";
    // Fills the import exactly to the limit. None of the numbers equals the code "OLD", so merging
    // gives one key too many.
    for (int i = 1; i <= CFG_MAX_DOOR_KEYS; ++i) keys += "<Key Code='" + std::to_string(i) + "'/>";
    util::WriteFile("/tmp/keys.xml", keys + "</ICKeys>");
    util::ReplaceFile(kCardKeyFile, "<ICKeys><Key ID='1' Code='OLD'/></ICKeys>");
    cfg_begin_list_changes();
    // Reports the overflow through its own result, and the held list must then still be the single
    // old key.
    EXPECT_EQ(cfg_import_ic_doorkey_xml("/tmp/keys.xml"), CFG_KEY_LIST_FULL);
    DOOR_KEY_T* const held = cfg_get_ic_doorkey_list();
    EXPECT_TRUE(held != nullptr && held->next == nullptr) << "the refused import was merged in";
    cfg_destory_doorkey_list(held);
    EXPECT_EQ(cfg_end_list_changes(), 0);
    // Ending the held changes may write the file, but its text has to be the same.
    EXPECT_EQ(*util::ReadFile(kCardKeyFile), "<ICKeys><Key ID='1' Code='OLD'/></ICKeys>");
}

// Moves both ways within held changes: each entry is in one list afterwards.
TEST(Store, HeldDirectoryChangesMoveBothWays) {
    CONTACT_DATA_T contact{};
    for (const char* name : {"Ann", "Bob"}) {
        util::CopyText(contact.name, name);
        ASSERT_EQ(cfg_add_contact_data(&contact), 0);
    }
    // Takes over the list it is given and frees it, so a call can pass the result of a getter
    // straight in.
    const auto names = [](CONTACT_SUMMARY_T* list) {
        std::string joined;
        for (const CONTACT_SUMMARY_T* entry = list; entry != nullptr; entry = entry->next)
            joined += entry->name + std::string(" ");
        cfg_destory_contact_summary(list);
        return joined;
    };
    // Gives 0 for a name that is not there, and frees the list as well.
    const auto idOf = [](CONTACT_SUMMARY_T* list, std::string_view name) {
        int id = 0;
        for (const CONTACT_SUMMARY_T* entry = list; entry != nullptr; entry = entry->next)
            id = entry->name == name ? entry->id : id;
        cfg_destory_contact_summary(list);
        return id;
    };
    cfg_begin_list_changes();
    EXPECT_EQ(cfg_mov_contact_data(idOf(cfg_get_contact_summary(kAllContacts), "Ann")), 0);
    EXPECT_EQ(cfg_mov_contact_data(idOf(cfg_get_contact_summary(kAllContacts), "Bob")), 0);
    // Ann goes back within the same held changes, so the lookup has to see a move that has not
    // been written yet.
    EXPECT_EQ(cfg_mov_black_data(idOf(cfg_get_black_summary(), "Ann")), 0);
    EXPECT_EQ(names(cfg_get_black_summary()), "Bob ");
    EXPECT_EQ(cfg_end_list_changes(), 0);
    EXPECT_EQ(names(cfg_get_contact_summary(kAllContacts)), "Ann ");
    EXPECT_EQ(names(cfg_get_black_summary()), "Bob ");
}

// Writes as another process would: through a connection of its own.
void WriteAside(const char* sql) {
    sqlite3* other = nullptr;
    // Opened without the flag that creates a file, so a wrong path fails here instead of making a
    // new, empty database.
    ASSERT_EQ(sqlite3_open_v2(store::kDatabaseFile, &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Waits up to 5 seconds for a lock that another connection holds instead of failing at once.
    sqlite3_busy_timeout(other, 5000);
    EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
    sqlite3_close(other);
}

std::vector<std::string> ScheduleNames() {
    std::vector<std::string> names;
    SCHEDULE_DATA_T* const schedules = cfg_get_schedule_list_by_source(CFG_ALL_SOURCES);
    for (const SCHEDULE_DATA_T* schedule = schedules; schedule != nullptr; schedule = schedule->next) {
        // Copies each name, since the list is freed before the names are returned.
        names.emplace_back(schedule->name);
    }
    cfg_destroy_schedule_list(schedules);
    return names;
}

TEST(Store, WhatIsKeptFromTheDatabaseFollowsEveryWriter) {
    // This first read gives the store something to keep; without it the next one would not show
    // that an outside write is noticed.
    EXPECT_THAT(ScheduleNames(), IsEmpty());
    // The rows go in as 2, then 1, and are expected back by display_id.
    WriteAside(
        "INSERT INTO schedules (display_id, name, source, type, date, weekday, time) "
        "VALUES (2, 'Night', 1, 0, '', '', ''), (1, 'Day', 1, 0, '', '', '')");
    EXPECT_THAT(ScheduleNames(), ElementsAre("Day", "Night"));
    EXPECT_EQ(cfg_clear_schedule(1), 0);
    EXPECT_THAT(ScheduleNames(), IsEmpty());

    // A write that has not finished counts as none; its own connection sees it, and no other does afterwards.
    const auto finished = [] {
        // The lock has to last until FinishedWrites has answered, so it is held in a variable.
        const auto lock = store::LockConnection();
        return store::FinishedWrites();
    };
    ASSERT_TRUE(finished());
    {
        store::Transaction transaction;
        store::Query(
            "INSERT INTO schedules (display_id, name, source, type, date, weekday, time) "
            "VALUES (3, 'Undone', 1, 0, '', '', '')")
            .Run();
        // Inside an open transaction there is no count to go by, so a list read now cannot be kept
        // as if it were final.
        EXPECT_EQ(finished(), std::nullopt);
        EXPECT_THAT(ScheduleNames(), ElementsAre("Undone"));
    }
    // The block ended without Commit, which undoes the row. Had the list read inside been kept,
    // "Undone" would still show here.
    EXPECT_THAT(ScheduleNames(), IsEmpty());
}

std::vector<std::string> Rows(const char* sql) {
    std::vector<std::string> rows;
    // Each Next moves to a further row and the loop ends when there is none; the first column is
    // copied into the result.
    for (store::Query query(sql); query.Next();) rows.emplace_back(query.Text(0));
    return rows;
}

// A transaction inside another is undone alone, whether it fails or is left without its commit; the outer one goes on.
TEST(Store, AnInnerTransactionThatFailsIsUndoneAndTheOuterOneGoesOn) {
    const auto insert = [](const char* name) {
        return store::Query("INSERT INTO letters VALUES (?)", std::string_view(name)).Run();
    };
    // UNIQUE is what makes a second insert of the same name fail at will below.
    ASSERT_TRUE(store::Query("CREATE TABLE letters (name TEXT NOT NULL UNIQUE)").Run());
    {
        store::Transaction outer;
        EXPECT_TRUE(insert("a"));
        {
            store::Transaction inner;
            EXPECT_TRUE(insert("b"));
            EXPECT_FALSE(insert("a"));
            EXPECT_FALSE(insert("c")) << "nothing more runs in a failed transaction";
            // The failed insert spoils the whole inner transaction, so "b" is undone with it
            // although its own insert worked.
            EXPECT_FALSE(inner.Commit());
        }
        {
            store::Transaction inner;
            EXPECT_TRUE(insert("d"));
            {
                store::Transaction innermost;
                // A statement that cannot even be prepared counts as a failure too, but it spoils
                // just this innermost level.
                EXPECT_FALSE(store::Query("SELECT nothing FROM nowhere").Run());
            }
            EXPECT_TRUE(insert("e")) << "each level goes on after a failure below it";
            EXPECT_TRUE(inner.Commit());
        }
        {
            // Nothing fails here; leaving the block without Commit is enough to undo "f".
            store::Transaction uncommitted;
            EXPECT_TRUE(insert("f"));
        }
        EXPECT_TRUE(insert("g"));
        EXPECT_TRUE(outer.Commit());
    }
    // Gone are "b" with its failed transaction, "c" which was refused, and "f" which was not
    // committed.
    EXPECT_THAT(Rows("SELECT name FROM letters ORDER BY name"), ElementsAre("a", "d", "e", "g"));

    {
        store::Transaction outer;
        EXPECT_TRUE(insert("h"));
        EXPECT_FALSE(insert("a"));
        // A transaction begun inside a failed one cannot succeed either, even with nothing run in
        // it.
        store::Transaction inner;
        EXPECT_FALSE(inner.Commit());
        EXPECT_FALSE(outer.Commit()) << "a failure of the outer one itself spoils all of it";
    }
    // Works just because the first "h" was undone; otherwise UNIQUE would refuse it.
    EXPECT_TRUE(insert("h")) << "and ends with it";
}

// What a post of several users is made of: each is a transaction inside the one of them all.
TEST(Store, EachHeldChangeOfUsersAnswersAsItWouldAlone) {
    const auto add = [](const char* userId, const char* name) {
        USER_DATA_T user{};
        util::CopyText(user.userId, userId);
        util::CopyText(user.userName, name);
        return cfg_add_doorusers(&user, 1);
    };
    EXPECT_EQ(add("1", "Early"), 0);
    // Makes the database itself refuse one certain name, so that a failure can be placed between
    // two good inserts. It is added before the held changes begin, as it comes through another
    // connection.
    WriteAside(
        "CREATE TRIGGER refuse BEFORE INSERT ON users WHEN NEW.name = 'Refused' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    cfg_begin_user_changes();
    EXPECT_EQ(add("2", "Ann"), 0);
    EXPECT_EQ(add("3", "Refused"), -1);
    EXPECT_EQ(add("4", "Bob"), 0);
    // Ending succeeds despite the refused user: that failure was already reported by its own call,
    // and the users before and after it are kept.
    EXPECT_EQ(cfg_end_user_changes(), 0);
    EXPECT_THAT(Rows("SELECT name FROM users ORDER BY id"), ElementsAre("Early", "Ann", "Bob"));
}

}  // namespace
