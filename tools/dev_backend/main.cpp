// tessaly-dev-backend [--block-version VERSION] [--fail-store-list N] [--fail-store-read STORE_ID] [port]:
// the development back-end on 127.0.0.1 (default port 8787). --block-version reports that
// application version as blocked, so the update screen can be seen; --fail-store-list answers the
// first N store-list requests with 503, --fail-store-read answers every read of that store with 500.
// "listening on" is printed only once the port is bound; when it cannot be bound the program says
// so and exits with status 1.
#include "dev_backend.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>

#include <pthread.h>

int main(int argc, char *argv[])
{
    int port = 8787;
    std::string blockedVersion;
    int failStoreList = 0;
    std::string failStoreRead;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::cout << "usage: tessaly-dev-backend [--block-version VERSION] [--fail-store-list N]"
                         " [--fail-store-read STORE_ID] [port]\n";
            return 0;
        }
        if (arg == "--block-version") {
            if (i + 1 >= argc) {
                std::cerr << "--block-version needs a version\n";
                return 2;
            }
            blockedVersion = argv[++i];
            continue;
        }
        if (arg == "--fail-store-list") {
            failStoreList = i + 1 < argc ? std::atoi(argv[++i]) : 0;
            if (failStoreList <= 0) {
                std::cerr << "--fail-store-list needs a count of 1 or more\n";
                return 2;
            }
            continue;
        }
        if (arg == "--fail-store-read") {
            if (i + 1 >= argc) {
                std::cerr << "--fail-store-read needs a store id\n";
                return 2;
            }
            failStoreRead = argv[++i];
            continue;
        }
        port = std::atoi(arg.c_str());
        if (port <= 0 || port > 65535) {
            std::cerr << "invalid port: " << arg << "\n";
            return 2;
        }
    }

    // Ctrl+C and kill are taken by sigwait below, on this thread; the server's threads,
    // started after this, inherit the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    devbackend::DemoStore store = devbackend::DemoStore::withDemoData();
    store.blockedAppVersion = blockedVersion;
    store.failStoreListRemaining = failStoreList;
    store.failStoreReadId = failStoreRead;
    devbackend::DevBackend backend(std::move(store));
    if (backend.start("127.0.0.1", port) < 0) {
        std::cerr << "could not listen on 127.0.0.1:" << port << std::endl;
        return 1;
    }
    std::cout << "tessaly-dev-backend listening on http://127.0.0.1:" << port << std::endl;
    if (!blockedVersion.empty())
        std::cout << "reporting version " << blockedVersion << " as blocked" << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
    backend.stop();
    return 0;
}
