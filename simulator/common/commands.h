// Commands of the simulator's programs: words in, an exit code out. They come from a command line, or through a
// program's control socket, which is how the world outside reaches a device process without using the bus.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/include/util/handles.h"

namespace sim {

using Words = std::vector<std::string>;

constexpr int kWrongUsage = 2;

// Declares one of this program's commands, at namespace scope. It gets the words after its name.
struct Command {
    Command(const char* name, int (*run)(const Words&)) noexcept;
};

// kWrongUsage when there is no such command.
int RunCommand(const Words& words);

std::string ControlSocketPath(const std::string& program);
util::Descriptor OpenControlSocket(const std::string& program);
// Accepts one connection and answers its command.
void ServeControlSocket(const util::Descriptor& socket, const std::function<int(const Words&)>& run = RunCommand);

// Has another program run a command, and waits for the exit code; 1 when the program is not running.
int Ask(const std::string& program, const Words& words);

}  // namespace sim
