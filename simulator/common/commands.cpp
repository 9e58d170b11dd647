/*
 * Keeps a table of named commands and carries them between processes over a Unix socket. Command
 * objects fill the table during static initialization, and RunCommand looks a name up and runs it.
 * Ask sends the words to another program, whose ServeControlSocket runs them and sends back the
 * code.
 */
#include "simulator/common/commands.h"

#include <array>
#include <map>

#include "platform/include/util/unix_socket.h"
#include "platform/runtime/folders.h"

namespace sim {
namespace {

auto& Commands() {
    // Made on first use, because Command objects in other source files may be constructed before
    // this file's own statics.
    static std::map<std::string, int (*)(const Words&)> commands;
    return commands;
}

}  // namespace

// For a name declared twice, the first entry stays.
Command::Command(const char* name, int (*run)(const Words&)) noexcept { Commands().emplace(name, run); }

int RunCommand(const Words& words) {
    const auto command = words.empty() ? Commands().end() : Commands().find(words[0]);
    return command != Commands().end() ? command->second({words.begin() + 1, words.end()}) : kWrongUsage;
}

std::string ControlSocketPath(const std::string& program) { return RunPath(program + ".control"); }

util::Descriptor OpenControlSocket(const std::string& program) {
    return util::BindUnixSocket(ControlSocketPath(program), SOCK_SEQPACKET);
}

// A command travels as its words, each ended by a zero, and the answer as one byte.
void ServeControlSocket(const util::Descriptor& socket, const std::function<int(const Words&)>& run) {
    const util::Descriptor caller(accept4(socket.Get(), nullptr, nullptr, SOCK_CLOEXEC));
    std::array<char, 16384> packet{};
    const ssize_t length = recv(caller.Get(), packet.data(), packet.size(), 0);
    if (length <= 0) return;
    // The last zero is left out, or Split would add an empty word: "press", "4" travels as 8
    // bytes, of which 7 are split.
    const auto words = util::Split({packet.data(), static_cast<size_t>(length - 1)}, '\0');
    const auto code = static_cast<unsigned char>(run({words.begin(), words.end()}));
    send(caller.Get(), &code, 1, MSG_NOSIGNAL);
}

int Ask(const std::string& program, const Words& words) {
    std::string packet;
    for (const std::string& word : words) packet.append(word).push_back('\0');

    const util::Descriptor line(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    unsigned char code = 0;
    if (connect(line.Get(), util::UnixAddress(ControlSocketPath(program)).Get(), util::UnixAddress::Size()) == 0 &&
        send(line.Get(), packet.data(), packet.size(), MSG_NOSIGNAL) > 0 && recv(line.Get(), &code, 1, 0) == 1) {
        return code;
    }
    // A command may return 1 as well; only this message tells the two cases apart.
    std::fprintf(stderr, "the device's %s process is not running\n", program.c_str());
    return 1;
}

}  // namespace sim
