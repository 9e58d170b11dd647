// The device that a test runs on. Every test has its own, freshly booted, with none of the other processes running.
#pragma once

#include <gmock/gmock.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/bus/mailbox.h"
#include "platform/include/rl.h"
#include "platform/include/settings.h"
#include "platform/include/util/files.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// What a reboot would find; "" when it was never saved.
std::string SavedSetting(Address address);

// Everything logged so far. Tests log at every level.
std::string Log();

void AdvanceClock(int seconds);

// Leaves no room in "/config", or in "/tmp".
void FillConfig();
void FillTmp();

// Whether `condition` comes true within a time that only a fault can exceed.
bool Eventually(const std::function<bool()>& condition);

// Starts one of the device's other processes, such as "phone", and waits until it is up.
void StartProcess(const std::string& name);

// Runs a shell command, which must succeed, and returns its output. ./ctl's commands are those of "/app/bin/world".
std::string Shell(const std::string& command);

std::string Base64(std::string_view text);

// A tgz archive of these files, by name. The names are not checked, so hostile archives can be made too.
std::string MakeArchive(const std::map<std::string, std::string>& files);

// Records the bus from now on.
class BusTap {
public:
    BusTap();

    // What was sent since the last call, as ./ctl watch prints it ("all 0x1 51 0", "2 0xA0050 0 0"), with a message's
    // text after a further space.
    std::vector<std::string> Take();

private:
    void Drain();

    bus::Mailbox m_monitor = bus::Mailbox::Monitor();
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
    std::jthread m_thread;
};
