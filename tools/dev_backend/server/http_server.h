#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace devbackend {

// httplib's routes served from a listener of the back-end's own, so that a slow or idle caller
// costs a socket and never a worker. One thread reads every connection without blocking until its
// request is whole (line, headers and body); only then does a worker take it, run its route and
// write the reply, and the connection goes back to the reading thread for its next request.
// - A request's line and headers must arrive within 5 s of the connection starting to wait for
//   them (connected, or its last reply sent): an idle connection is closed then too.
// - A body may pause 5 s at most and must have arrived 30 s after the request's first byte; the
//   reply then has 30 s of its own, each write waiting 5 s at most.
// - One address keeps at most 64 connections open, and all addresses 512. A connection past its
//   address's cap takes the place of one of that address's own; past the cap of all, one of the
//   address that holds the most. Of those, the one that has waited longest for its head goes
//   first, then the one whose body arrives slowest; when all of them are being served the new
//   connection is answered 503. So slow callers from a few addresses never shut others out.
class HttpServer : public httplib::Server {
public:
    // How long a whole request waits before a worker takes it, by method and decoded path.
    using Delay = std::function<std::chrono::milliseconds(std::string_view method, std::string_view path)>;

    HttpServer();
    ~HttpServer() override;

    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;

    // Binds host:port (0 picks a free port) and listens; the port, or -1.
    int open(const std::string &host, int port);
    // Serves on threads of its own until close().
    void start();
    // Stops taking connections, lets the requests being served finish, and closes every connection.
    void close();
    // Runs task on the reading thread when no request has come or been served for quiet, once
    // per quiet spell. Set before start().
    void whenIdle(std::chrono::milliseconds quiet, std::function<void()> task);
    // Asks delay of every whole request, on the reading thread; a request given a wait is held
    // there, taking no worker, until it has passed. Set before start().
    void delayBefore(Delay delay);

private:
    using Clock = std::chrono::steady_clock;
    struct Connection;

    void read();
    void work();
    void acceptAll();
    void admit(int fd, const std::string &peer);
    bool makeRoom(const std::string &peer);
    void receive(Connection &connection);
    void advance(int fd);
    void dispatch(int fd);
    void enqueue(std::unique_ptr<Connection> connection);
    void releaseHeld(Clock::time_point now);
    void takeBack();
    void sweep(Clock::time_point now);
    void drop(int fd);
    void turnAway(int fd, int status, const std::string &message);
    void serve(std::unique_ptr<Connection> connection);

    int m_listener = -1;
    int m_epoll = -1;
    int m_wake = -1;
    std::thread m_reader;
    std::vector<std::thread> m_workers;

    // The reading thread's own.
    std::map<int, std::unique_ptr<Connection>> m_reading;
    // Whole requests waiting out their delay, by when it ends.
    std::multimap<Clock::time_point, std::unique_ptr<Connection>> m_held;
    std::map<std::string, std::size_t> m_openPerAddress;
    std::size_t m_open = 0;
    Clock::time_point m_lastActivity{};
    bool m_idleTaskRan = true;

    std::mutex m_queueMutex;
    std::condition_variable m_queueReady;
    std::deque<std::unique_ptr<Connection>> m_ready;
    std::size_t m_busy = 0;
    std::atomic<bool> m_stopping = false;

    // Connections a worker is done with, for the reading thread.
    std::mutex m_returnMutex;
    std::vector<std::unique_ptr<Connection>> m_returned;
    bool m_readerDone = false;

    std::chrono::milliseconds m_quiet{0};
    std::function<void()> m_idleTask;
    Delay m_delay;
};

} // namespace devbackend
