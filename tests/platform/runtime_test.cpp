/*
 * Exercises the runtime helpers against the real system: log files, child processes, the device
 * clock, ini files, encryption, archives, folder merges and text fields. Where a standard tool
 * does the same job, the test sets it against the helper, as with openssl and tar. Many checks
 * look at what is left after a failure, since a half-written result would be taken for a good one.
 */
#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>

#include "platform/include/filecrypto.h"
#include "platform/include/profile.h"
#include "platform/include/timer.h"
#include "platform/include/util/archives.h"
#include "platform/include/util/text.h"
#include "tests/support/device.h"

namespace {

TEST(Log, KeepsToItsLevelItsSizeAndOneLineACall) {
    rl_log_reset_level(RL_ERR);
    rl_log_info("too quiet");
    rl_log_err("one\nforged line");
    // The pattern has to match the whole log, so it also proves that the quieter message was
    // dropped and that a line break in a message cannot start a second entry.
    EXPECT_THAT(Log(), testing::MatchesRegex("[^\n]* err: one forged line\n"));

    // 500 lines of more than 500 bytes make over 250000 bytes, more than two files of 112640 can
    // hold, so the oldest lines have to go.
    for (int i = 0; i < 500; ++i) rl_log_err("%d %s", i, std::string(500, 'x').c_str());
    for (const char* file : {"/tmp/Messages", "/tmp/Messages.0"}) EXPECT_LT(util::ReadFile(file)->size(), 112640U);
    EXPECT_THAT(Log(), HasSubstr("499 x"));
}

TEST(Log, FollowsANewLogThatAnotherProcessStarted) {
    rl_log_err("first");
    // Both commands take the file away while this process may still have it open. Writing on
    // through the old descriptor would put the next line into the moved or deleted file.
    for (const char* restart : {"mv /tmp/Messages /tmp/Messages.0 && echo other > /tmp/Messages", "rm /tmp/Messages"}) {
        Shell(restart);
        rl_log_err("after %s", restart);
        EXPECT_THAT(*util::ReadFile("/tmp/Messages"), testing::ContainsRegex(std::string("after ") + restart + "\n$"));
    }
    EXPECT_THAT(*util::ReadFile("/tmp/Messages.0"), testing::MatchesRegex("[^\n]* err: first\n"));
}

TEST(Commands, GiveTheirStatusInheritNothingAndEndAtTheLimit) {
    EXPECT_EQ(WEXITSTATUS(rl_system_ex("exit 3", 30, RL_ERR)), 3);

    // A descriptor made by dup2 is not closed on exec, so a child would inherit it unless the
    // helper closes it.
    ASSERT_EQ(dup2(STDERR_FILENO, 40), 40);
    EXPECT_EQ(rl_system_ex("test ! -e /proc/self/fd/40", 30, RL_ERR), 0);

    // The limit is 2 units of 100 ms. One sleep runs in the background, so ending the shell alone
    // would leave it behind; the search below for "sleep 100" finds either of them.
    EXPECT_EQ(rl_system_100ms_ex("sleep 1001 & sleep 1002", 2, RL_ERR), -1);
    EXPECT_TRUE(Eventually([] { return Shell("ps").find("sleep 100") == std::string::npos; }));
}

TEST(Clock, MovesForTheWholeDeviceButNotForTheMachine) {
    // Static, because the timer's callback is a lambda that captures nothing.
    static std::atomic<int> fired = 0;
    const time_t machineTime = std::time(nullptr);
    TIMER_T* timer = create_timer();
    timer->expiry = static_cast<int>(machineTime + 3000);
    timer->callback = [] { return ++fired; };
    set_timer(timer);
    // Gives a timer that fires too early the time to show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(fired, 0);

    AdvanceClock(3000);
    EXPECT_TRUE(Eventually([] { return fired == 1; }));
    // The device moved on by 3000 seconds, but the machine's own clock must show just the moments
    // the test took.
    EXPECT_LT(std::time(nullptr), machineTime + 1000);
    stop_timers();
}

TEST(Profile, ChangesOneValueAndKeepsTheRest) {
    constexpr const char* kFile = "/config/test.ini";
    util::WriteFile(kFile, "; note\n[A]\nkey = 1\n[B]\nkey=2");
    char value[10];
    // The result is the length of the value found. The missing section below gives 0, although the
    // default is copied.
    EXPECT_EQ(read_profile_string("B", "key", value, sizeof value, "none", kFile), 1);
    EXPECT_STREQ(value, "2");
    EXPECT_EQ(read_profile_string("C", "key", value, sizeof value, "none", kFile), 0);
    EXPECT_STREQ(value, "none");

    write_profile_string("A", "key", "3", kFile);
    write_profile_string("B", "new", "4", kFile);
    write_profile_string("C", "key", "5", kFile);
    // A changed key stays in its place, a new key goes right below its section's heading, and a
    // new section goes to the end. The missing last line break is added on the way.
    EXPECT_EQ(util::ReadFile(kFile), "; note\n[A]\nkey=3\n[B]\nnew=4\nkey=2\n[C]\nkey=5\n");
}

TEST(FileCrypto, SpeaksOpenSslsFormat) {
    // The second is longer than what is ciphered at a time.
    for (const std::string& plain : {std::string("<Keys/>"), std::string(200000, 'k') + "<Keys/>"}) {
        util::WriteFile("/tmp/plain", plain);
        Shell("openssl enc -aes-256-cbc -pbkdf2 -S 0011223344556677 -in /tmp/plain -out /tmp/body -pass pass:right");
        // Puts the header in front of the body: the word Salted__ and the eight salt bytes, the
        // same as given to -S above but in octal.
        Shell(R"(printf 'Salted__\000\021\042\063\104\125\146\167' | cat - /tmp/body >/tmp/theirs)");
        EXPECT_EQ(IsDecrypted("/tmp/plain"), 0);
        EXPECT_EQ(IsDecrypted("/tmp/theirs"), -1);
        EXPECT_EQ(AesDecryptFile("right", "/tmp/out", "/tmp/theirs", 256), 0);
        EXPECT_TRUE(util::ReadFile("/tmp/out") == plain);
        // The output of the successful run is still there, so the failure has to remove it too.
        EXPECT_EQ(AesDecryptFile("wrong", "/tmp/out", "/tmp/theirs", 256), -1);
        EXPECT_FALSE(util::Exists("/tmp/out"));

        ASSERT_EQ(AesEncryptFile("right", "/tmp/ours", "/tmp/plain", 256), 0);
        EXPECT_TRUE(Shell("openssl enc -d -aes-256-cbc -pbkdf2 -in /tmp/ours -pass pass:right") == plain);
    }
}

TEST(Archives, PackAndUnpackAFolder) {
    // The zero byte shows that contents are handled by length, and the name that it need not be
    // ASCII.
    util::ReplaceFile("/tmp/Data/deep/ü.xml", std::string("a\0b", 3));
    ASSERT_TRUE(util::PackArchive("/tmp/Data", "/tmp/data.tgz"));
    ASSERT_TRUE(util::UnpackArchive("/tmp/data.tgz", "/tmp/out"));
    EXPECT_EQ(util::ReadFile("/tmp/out/Data/deep/ü.xml"), std::string("a\0b", 3));

    // The archive from above exists at this point; a failed pack must not leave it to pass for the
    // new one.
    EXPECT_FALSE(util::PackArchive("/tmp/missing", "/tmp/data.tgz"));
    EXPECT_FALSE(util::Exists("/tmp/data.tgz"));
}

TEST(Archives, HostileOnesAreRefused) {
    // Each command runs in /tmp/make and leaves its archive at /tmp/a. The option -P keeps the
    // leading ../ or / that tar would otherwise strip. The "bomb" is two sparse files of 65 MB,
    // tiny when packed, and "cut short" uses random bytes because they do not compress, so 20000
    // bytes end in the middle of the file.
    const std::map<std::string, std::string> kMakers = {
        {"up and out", "echo x >f && tar -czPf ../a --transform s,f,../escaped, f"},
        {"absolute", "echo x >f && tar -czPf ../a --transform s,f,/tmp/escaped, f"},
        {"link", "ln -s /config l && tar -czf ../a l"},
        {"hard link", "echo x >f && ln f g && tar -czf ../a f g"},
        {"pipe", "mkfifo p && tar -czf ../a p"},
        {"bomb", "truncate -s 65M f g && tar -czSf ../a f g"},
        {"many", "seq 10001 | xargs touch && tar -czf ../a *"},
        {"cut short", "head -c 50000 /dev/urandom >f && tar -cz f | head -c 20000 >../a"},
        {"no archive", "echo hello >../a"},
        {"empty", ": >../a"},
    };
    for (const auto& [what, maker] : kMakers) {
        Shell("rm -rf /tmp/make /tmp/out; mkdir /tmp/make && cd /tmp/make && " + maker);
        EXPECT_FALSE(util::UnpackArchive("/tmp/a", "/tmp/out")) << what;
        // Both "../escaped" seen from /tmp/out and the absolute name lead to this path.
        EXPECT_FALSE(util::Exists("/tmp/escaped")) << what;
    }
}

// A merge that stops on the way, as a power cut would stop it, leaves the folder as it was.
TEST(Files, AMergeIsWholeOrNotAtAll) {
    // Joins the files' contents in path order, so one string stands for the whole folder.
    const auto tree = [] { return Shell("cd /mnt/sdcard/live && find . -type f | sort | xargs cat"); };
    for (const auto& [name, content] : {std::pair{"a.xml", "old a"}, std::pair{"b.xml", "old b"},
                                        std::pair{"team/c.xml", "old c"}, std::pair{"kept.xml", "kept"}}) {
        ASSERT_TRUE(util::ReplaceFile(std::string("/mnt/sdcard/live/") + name, content));
    }
    const std::string before = tree();
    // With b.xml of mode `mode`.
    const auto stage = [](mode_t mode) {
        for (const auto& [name, content] :
             {std::pair{"a.xml", "new a"}, std::pair{"b.xml", "new b"}, std::pair{"team/c.xml", "new c"}}) {
            ASSERT_TRUE(util::ReplaceFile(std::string("/mnt/sdcard/staged/") + name, content));
        }
        // A failed ASSERT leaves the lambda and not the test.
        ASSERT_EQ(chmod("/mnt/sdcard/staged/b.xml", mode), 0);
    };
    // The second file's content cannot be made durable, so the merge stops there, after the first.
    stage(0);
    EXPECT_FALSE(util::MergeFolder("/mnt/sdcard/staged", "/mnt/sdcard/live"));
    EXPECT_EQ(tree(), before);

    stage(0600);
    EXPECT_TRUE(util::MergeFolder("/mnt/sdcard/staged", "/mnt/sdcard/live/"));
    // In path order: a.xml, b.xml, the untouched kept.xml, then team/c.xml.
    EXPECT_EQ(tree(), "new anew bkeptnew c");
    EXPECT_EQ(Shell("ls -a /mnt/sdcard"), ".\n..\nlive\nstaged\n") << "nothing is left beside the folder";
}

TEST(Text, AFieldIsCutBetweenCharacters) {
    // Room for five bytes and the terminator. The euro sign takes three bytes in UTF-8, so "abc€"
    // would need six and loses the sign whole, while "ab€" fits exactly.
    char field[6];
    util::CopyText(field, "abc€");
    EXPECT_STREQ(field, "abc");
    util::CopyText(field, "ab€d");
    EXPECT_STREQ(field, "ab€");
}

}  // namespace
