#include "server/command_line.h"
#include "server/server.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv) {
    // Blocked before the server's threads exist, so that only the wait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Under a limit on the size of the files that it may write, a write to the database past it would end the server
    // with no word said, and every player's next request with it; refused instead, it fails as a full disk's does.
    std::signal(SIGXFSZ, SIG_IGN);

    try {
        LocalServer::Options options = LocalServer::ShippedOptions();
        if (!LocalServer::ReadCommandLine({argv + 1, argv + argc}, options)) {
            std::fputs(LocalServer::Usage, stdout);
            return EXIT_SUCCESS;
        }

        const LocalServer::Server server(options);
        std::puts(server.BaseUrl().c_str());
        if (server.RoomServicePort() >= 0) {
            std::printf("rooms on UDP port %d\n", server.RoomServicePort());
        }
        std::fflush(stdout);

        int received = 0;
        sigwait(&stopSignals, &received);
        return EXIT_SUCCESS;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "zarn-server: %s\n", failure.what());
        return EXIT_FAILURE;
    }
}
