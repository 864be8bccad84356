#pragma once

#include <condition_variable>
#include <mutex>

// Holds test-server handlers back until the test opens it, e.g. to keep a reply's headers from
// going out while the client's clock is moved. Declare it after the server it serves, so that it is
// destroyed (and opened) first and the server's threads can finish.
class ServerGate {
public:
    ServerGate() = default;
    ~ServerGate();

    ServerGate(const ServerGate &) = delete;
    ServerGate &operator=(const ServerGate &) = delete;

    // Called from a handler: blocks until open() or until maxMs pass. True when opened.
    bool wait(int maxMs = 20000);
    void open();
    // How many handlers are blocked in wait() right now.
    int waiting() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_opened;
    std::condition_variable m_left;
    bool m_open = false;
    int m_waiting = 0;
};
