// Process 1 of the simulated device: boots it, keeps the web server and the host running, and answers "reboot",
// "killall" and "start". It inherits the listening sockets for HTTP and HTTPS as descriptors 3 and 4.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include "platform/include/util/files.h"
#include "platform/include/util/unix_socket.h"
#include "platform/runtime/folders.h"
#include "simulator/common/commands.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kHttpSocket = 3;
constexpr int kHttpsSocket = 4;
// Serves twice: as the least time between two starts of a web service, and as the longest sleep of
// the loop in Supervise.
constexpr auto kRestartPause = 200ms;

enum class Role { Script, Peer, Host, WebServer };

struct Service {
    std::string name;
    Role role;
    std::vector<const char*> command;
    // -1 while it does not run: before the first start, after a failed fork, and once
    // CollectChildren has reaped it.
    pid_t pid = -1;
    Clock::time_point started{};
};

enum class Wish { Run, Reboot, PowerOff };

std::vector<Service> g_services = {
    {"sip", Role::Peer, {"/app/bin/sip"}},
    {"phone", Role::Peer, {"/app/bin/phone"}},
    {"autop", Role::Peer, {"/app/bin/autop"}},
    {"syslog", Role::Peer, {"/app/bin/syslog"}},
    {"fcgiserver.fcgi", Role::Host, {"/app/bin/fcgiserver.fcgi"}},
    {"lighttpd", Role::WebServer, {"/usr/sbin/lighttpd", "-D", "-f", "/app/etc/lighttpd.conf"}},
};
Wish g_wish = Wish::Run;
// Held here, so that requests wait while the host restarts.
util::Descriptor g_hostSocket;

// Tests the condition before the deadline, so at least once even with a limit of zero.
bool Await(const auto& condition, Clock::duration limit) {
    for (const auto deadline = Clock::now() + limit; !condition(); std::this_thread::sleep_for(2ms)) {
        if (Clock::now() > deadline) return false;
    }
    return true;
}

// In the child.
void HandOverToWebServer(int socket, const char* portVariable) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size);
    setenv(portVariable, std::to_string(ntohs(address.sin_port)).c_str(), 1);
    // Undoes the close-on-exec flag that main sets, which would close the socket at execv.
    fcntl(socket, F_SETFD, 0);
}

void Start(Service& service) {
    service.started = Clock::now();
    service.pid = fork();
    if (service.pid != 0) return;

    // The child inherits init's blocked signals, and execv would keep them blocked: the SIGTERM of
    // StopEverything would then stay pending.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // The copy does not take over a close-on-exec flag, so the host finds the listening socket on
    // descriptor 0, where FastCGI expects it.
    if (service.role == Role::Host) dup2(g_hostSocket.Get(), STDIN_FILENO);
    if (service.role == Role::WebServer) {
        HandOverToWebServer(kHttpSocket, "HTTP_PORT");
        HandOverToWebServer(kHttpsSocket, "HTTPS_PORT");
        setenv("LISTEN_FDS", "2", 1);
        // Socket activation compares this with the reader's own pid, so it is set after the fork;
        // execv keeps the pid.
        setenv("LISTEN_PID", std::to_string(getpid()).c_str(), 1);
    }
    // Only the child's copy of the list gets the null that execv needs, so restarts do not pile
    // them up in init's.
    service.command.push_back(nullptr);
    execv(service.command[0], const_cast<char**>(service.command.data()));
    std::perror(service.command[0]);
    _exit(127);
}

// True while any child is left.
bool CollectChildren() {
    for (;;) {
        const pid_t ended = waitpid(-1, nullptr, WNOHANG);
        // 0 means that children are left but none has ended, -1 that there are none. Orphans that
        // fall to process 1 are reaped here too, and match no service.
        if (ended <= 0) return ended == 0;
        for (Service& service : g_services) {
            if (service.pid == ended) service.pid = -1;
        }
    }
}

bool RunBootScript() {
    Service script{"boot.sh", Role::Script, {"/bin/sh", "/app/scripts/boot.sh"}};
    Start(script);
    int status = -1;
    waitpid(script.pid, &status, 0);
    // The script has had its copy since the fork; the services, and the script of a later reboot,
    // start without it.
    unsetenv("DOORWEB_PASSWORD");
    return status == 0;
}

void StartPeers() {
    for (Service& service : g_services) {
        if (service.role != Role::Peer) continue;
        Start(service);
        // The next peer starts once this one's control socket exists, or after 5 seconds without
        // it.
        Await([&] { return util::Exists(sim::ControlSocketPath(service.name)); }, 5s);
    }
}

void KeepWebRunning() {
    for (Service& service : g_services) {
        // A service that ends 50 ms after its start waits until more than 200 ms have passed since
        // then; one that ran longer starts at the next pass. Peers stay down until the start
        // command.
        if (service.role != Role::Peer && service.pid < 0 && Clock::now() - service.started > kRestartPause)
            Start(service);
    }
}

// Nothing outside the sandbox can be meant: main has made sure that this is its process 1.
void StopEverything() {
    kill(-1, SIGTERM);
    if (Await([] { return !CollectChildren(); }, 3s)) return;
    kill(-1, SIGKILL);
    Await([] { return !CollectChildren(); }, 10s);
}

void Supervise(const util::Descriptor& signals) {
    const util::Descriptor control = sim::OpenControlSocket("init");
    g_hostSocket = util::BindUnixSocket(RunPath("fcgi.socket"), SOCK_STREAM);
    StartPeers();

    // Set anew, since after a reboot g_wish still holds the wish that ended the last round.
    for (g_wish = Wish::Run; g_wish == Wish::Run;) {
        CollectChildren();
        KeepWebRunning();
        pollfd events[] = {{signals.Get(), POLLIN, 0}, {control.Get(), POLLIN, 0}};
        // Without the timeout, a service that ended within its pause would stay down until some
        // other event.
        poll(events, std::size(events), kRestartPause.count());
        if (events[1].revents != 0) sim::ServeControlSocket(control);
        signalfd_siginfo signal{};
        // SIGCHLD only wakes the loop, for CollectChildren to reap at its top. The other signal
        // caught, SIGTERM, powers off, even when a reboot was asked for in the same pass.
        if (events[0].revents != 0 && read(signals.Get(), &signal, sizeof signal) > 0 && signal.ssi_signo != SIGCHLD) {
            g_wish = Wish::PowerOff;
        }
    }
    StopEverything();
}

const sim::Command kReboot("reboot", [](const sim::Words& /*options*/) {
    g_wish = Wish::Reboot;
    return 0;
});

// killall [-SIGNAL] NAME...: the signal by number, and only init's own children by name.
const sim::Command kKillAll("killall", [](const sim::Words& words) {
    int signal = SIGTERM;
    int code = 0;
    for (const std::string& word : words) {
        if (word.starts_with('-')) {
            signal = util::ParseInt(word.substr(1)).value_or(SIGTERM);
            continue;
        }
        const auto service = std::ranges::find(g_services, word, &Service::name);
        // The pid check matters: kill with -1 would signal every process. A failure does not keep
        // the later names from their signal, and "phone -9 sip" sends SIGTERM to phone and 9 to
        // sip.
        if (service == g_services.end() || service->pid < 0 || kill(service->pid, signal) != 0) code = 1;
    }
    return code;
});

// start NAME...: starts again the named peers that are not running, as after a failed upgrade.
const sim::Command kStart("start", [](const sim::Words& names) {
    int code = 0;
    for (const std::string& name : names) {
        const auto service = std::ranges::find(g_services, name, &Service::name);
        if (service == g_services.end() || service->role != Role::Peer) {
            code = 1;
        } else if (service->pid < 0) {
            Start(*service);
        }
    }
    return code;
});

}  // namespace

int main() {
    if (getpid() != 1 || !util::Exists("/.sandbox")) {
        std::fputs("init only runs as process 1 of the sandbox: use ./run\n", stderr);
        return 1;
    }
    for (const int socket : {kHttpSocket, kHttpsSocket}) fcntl(socket, F_SETFD, FD_CLOEXEC);

    sigset_t caught;
    sigemptyset(&caught);
    for (const int signal : {SIGTERM, SIGCHLD}) sigaddset(&caught, signal);
    // Must come before the first fork: a signalfd reports only blocked signals, and a child that
    // ends before poll is reached then still wakes it.
    sigprocmask(SIG_BLOCK, &caught, nullptr);
    const util::Descriptor signals(signalfd(-1, &caught, SFD_CLOEXEC));

    while (g_wish != Wish::PowerOff) {
        if (!RunBootScript()) return 1;
        Supervise(signals);
    }
    return 0;
}
