// tessaly-dev-backend [port]: the development back-end on 127.0.0.1 (default port 8787).
#include "dev_backend.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {
devbackend::DevBackend *running = nullptr;

void onSignal(int)
{
    if (running)
        running->stop();
}
} // namespace

int main(int argc, char *argv[])
{
    int port = 8787;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::cout << "usage: tessaly-dev-backend [port]\n";
            return 0;
        }
        port = std::atoi(arg.c_str());
        if (port <= 0 || port > 65535) {
            std::cerr << "invalid port: " << arg << "\n";
            return 2;
        }
    }

    devbackend::DevBackend backend;
    running = &backend;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::cout << "tessaly-dev-backend listening on http://127.0.0.1:" << port << std::endl;
    if (!backend.run("127.0.0.1", port)) {
        std::cerr << "could not listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    return 0;
}
