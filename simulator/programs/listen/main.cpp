// listen PORT COMMAND...: runs the command with descriptors 3 and 4 listening on the loopback ports PORT and PORT + 1.
// This is the one program that runs outside the sandbox, whose own network nothing can reach.
#include <netinet/in.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool ListenAt(int port, int descriptor) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in address{AF_INET, htons(static_cast<uint16_t>(port)), {htonl(INADDR_LOOPBACK)}, {}};

    // A device that has just lost its power may hold the port for a moment longer: on a busy machine, for seconds.
    for (int attempts = 100; bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0;) {
        if (errno != EADDRINUSE || --attempts == 0) return false;
        usleep(100'000);
    }
    if (listen(listener, SOMAXCONN) != 0) return false;
    return listener == descriptor || (dup2(listener, descriptor) == descriptor && close(listener) == 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    for (int i = 0; i < 2; ++i) {
        const int port = std::atoi(argv[1]) + i;
        if (ListenAt(port, 3 + i)) continue;
        std::fprintf(stderr, "cannot listen on port %d: %s\n", port, std::strerror(errno));
        return 1;
    }
    execvp(argv[2], argv + 2);
    std::perror(argv[2]);
    return 1;
}
