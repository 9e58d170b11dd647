// fcgiserver.fcgi: serves the library to the web server, one request at a time. As FastCGI has it, the listening socket
// is descriptor 0.
#include <fcgiapp.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/timerfd.h>

#include <csignal>
#include <cstdint>

#include "framework/controller/controller.h"
#include "framework/http/replies.h"
#include "framework/sessions/session_manager.h"
#include "host/library.h"

namespace {

constexpr timespec kSessionTimerPeriod{1, 0};

ssize_t ReadBody(void* stream, char* buffer, size_t size) {
    return FCGX_GetStr(buffer, static_cast<int>(size), static_cast<FCGX_Stream*>(stream));
}

// Fills `reply`, which is empty at first.
void Answer(FCGX_Request& request, std::string& reply) try {
    // The web server asks before it hands out a download or a contact's photo.
    const char* role = FCGX_GetParam("FCGI_ROLE", request.envp);
    if (role != nullptr && std::string_view(role) == "AUTHORIZER") {
        reply = CFcgiController::MayFetch(&request) ? "Status: 200 OK\r\n\r\n" : kForbidden;
        return;
    }

    {
        const BoundStreams streams(request.in, ReadBody, reply);
        CFcgiController::GetInstance()->Process(&request);
    }
    if (reply.empty()) reply = "Status: 404 Not Found\r\n\r\n";
} catch (const std::exception& error) {
    rl_log_crit("request failed: %s", error.what());
    reply = "Status: 500 Internal Server Error\r\n\r\n";
}

void ServeOne(FCGX_Request& request) {
    if (FCGX_Accept_r(&request) != 0) return;
    // Kept from one request to the next, so that a reply takes no new memory.
    static std::string reply;
    reply.clear();
    Answer(request, reply);
    FCGX_PutStr(reply.data(), static_cast<int>(reply.size()), request.out);
    FCGX_Finish_r(&request);
}

// Before any thread starts, so that all inherit the mask.
util::Descriptor CatchStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    return util::Descriptor(signalfd(-1, &signals, SFD_CLOEXEC));
}

util::Descriptor StartSessionTimer() {
    util::Descriptor timer(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC));
    const itimerspec schedule{kSessionTimerPeriod, kSessionTimerPeriod};
    timerfd_settime(timer.Get(), 0, &schedule, nullptr);
    return timer;
}

}  // namespace

int main() {
    const util::Descriptor stop = CatchStopSignals();
    const util::Descriptor timer = StartSessionTimer();
    FCGX_Request request;
    if (!stop || !timer || FCGX_IsCGI() != 0 || FCGX_Init() != 0 || FCGX_InitRequest(&request, STDIN_FILENO, 0) != 0) {
        std::fputs("fcgiserver.fcgi: needs a listening socket as its standard input\n", stderr);
        return 1;
    }

    const LoadedLibrary library;
    for (;;) {
        pollfd events[] = {{stop.Get(), POLLIN, 0}, {timer.Get(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        poll(events, std::size(events), -1);
        if (events[0].revents != 0) return 0;
        if (uint64_t ticks = 0; events[1].revents != 0 && read(timer.Get(), &ticks, sizeof ticks) > 0) {
            CHttpSessionManager::OnTimer();
        }
        if (events[2].revents != 0) ServeOne(request);
    }
}
