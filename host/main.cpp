// fcgiserver.fcgi: serves the library to the web server, one request at a time, but for an action request that waits
// for the phone process's answer. As FastCGI has it, the listening socket is descriptor 0.
#include <fcgiapp.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/timerfd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <utility>

#include "framework/controller/controller.h"
#include "framework/http/replies.h"
#include "framework/sessions/session_manager.h"
#include "host/library.h"

namespace {

constexpr timespec kSessionTimerPeriod{1, 0};

ssize_t ReadBody(void* stream, char* buffer, size_t size) {
    return FCGX_GetStr(buffer, static_cast<int>(size), static_cast<FCGX_Stream*>(stream));
}

ActionRequests& Actions() { return CFcgiController::GetInstance()->Actions(); }

// Fills `reply`, which is empty at first: with the request's, or with that of the action request that has waited.
void Answer(FCGX_Request& request, std::string& reply, bool waited) try {
    // The web server asks before it hands out a download or a contact's photo.
    const char* role = FCGX_GetParam("FCGI_ROLE", request.envp);
    if (!waited && role != nullptr && std::string_view(role) == "AUTHORIZER") {
        reply = CFcgiController::MayFetch(&request) ? "Status: 200 OK\r\n\r\n" : kForbidden;
        return;
    }

    {
        const BoundStreams streams(request.in, ReadBody, reply);
        if (waited) {
            Actions().Finish();
        } else {
            CFcgiController::GetInstance()->Process(&request);
        }
    }
    if (reply.empty()) reply = "Status: 404 Not Found\r\n\r\n";
} catch (const std::exception& error) {
    rl_log_crit("request failed: %s", error.what());
    reply = "Status: 500 Internal Server Error\r\n\r\n";
}

// False when the request is left waiting for the phone process's answer.
bool Serve(FCGX_Request& request, bool waited) {
    // Kept from one request to the next, so that a reply takes no new memory.
    static std::string reply;
    reply.clear();
    const bool mayWait = !Actions().Waits();  // only one request waits at a time
    Answer(request, reply, waited);
    if (mayWait && Actions().Waits()) return false;
    FCGX_PutStr(reply.data(), static_cast<int>(reply.size()), request.out);
    FCGX_Finish_r(&request);
    return true;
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
    // One of them may wait for the phone process's answer to an action while the other serves.
    FCGX_Request requests[2];
    const auto initialised = [](FCGX_Request& request) { return FCGX_InitRequest(&request, STDIN_FILENO, 0) == 0; };
    if (!stop || !timer || FCGX_IsCGI() != 0 || FCGX_Init() != 0 || !std::ranges::all_of(requests, initialised)) {
        std::fputs("fcgiserver.fcgi: needs a listening socket as its standard input\n", stderr);
        return 1;
    }

    const LoadedLibrary library;
    FCGX_Request* waiting = nullptr;
    for (;;) {
        pollfd events[] = {{stop.Get(), POLLIN, 0},
                           {timer.Get(), POLLIN, 0},
                           {STDIN_FILENO, POLLIN, 0},
                           {Actions().AnswerSignal(), POLLIN, 0}};
        const auto timeLeft = static_cast<int>(Actions().TimeLeft().count());
        poll(events, std::size(events) - (waiting == nullptr ? 1 : 0), waiting == nullptr ? -1 : timeLeft);
        if (events[0].revents != 0) return 0;
        if (uint64_t ticks = 0; events[1].revents != 0 && read(timer.Get(), &ticks, sizeof ticks) > 0) {
            CHttpSessionManager::OnTimer();
        }
        if (waiting != nullptr && (events[3].revents != 0 || Actions().TimeLeft().count() == 0)) {
            Serve(*std::exchange(waiting, nullptr), true);
        }
        if (events[2].revents != 0) {
            FCGX_Request& next = waiting == &requests[0] ? requests[1] : requests[0];
            if (FCGX_Accept_r(&next) == 0 && !Serve(next, false)) waiting = &next;
        }
    }
}
