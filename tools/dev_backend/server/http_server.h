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
// request is whole (line, headers and body); only then does a worker take it and run its route. The
// reply leaves as fast as the caller takes it: what the socket does not take at once, the reading
// thread sends as the caller reads, and the connection then waits there for its next request.
// - Requests take their turns by lane (laneBy(): the account they come from): at most 4 of one lane
//   are served at once, and a free worker takes the waiting request of the lane with the fewest being
//   served, first come first served among equals. A request that waited 30 s for its turn is
//   answered 503, so a lane's crowd never holds the workers other lanes need.
// - Replies waiting for their callers hold at most 256 MB together: a reply that would pass it is
//   answered 503 instead, so slow readers cannot fill the memory.
// - A request's line and headers must arrive within 5 s of the connection starting to wait for
//   them (connected, or its last reply sent): an idle connection is closed then too.
// - A head with a line that is not a header's name, a colon and its value, with a Content-Length
//   that is not a number, or with two different ones, with a control character (a NUL, a CR that
//   ends no line) or a line ended by a bare LF, is answered 400 as soon as it arrives and the
//   connection closed: a proxy in front could read such a stream as other requests than the
//   back-end does.
// - A body may pause 5 s at most and must have arrived 30 s after the request's first byte; the
//   reply then has 30 s of its own to be taken, and the caller may pause 5 s at most in taking it.
// - One address keeps at most 64 connections open, and all addresses 512. A connection past its
//   address's cap takes the place of one of that address's own; past the cap of all, one of the
//   address that holds the most. Of those, the one that has waited longest for its head goes
//   first, then the one whose body arrives slowest; when all of them are being served the new
//   connection is answered 503. So slow callers from a few addresses never shut others out.
class HttpServer : public httplib::Server {
public:
    // How long a whole request waits before a worker takes it, by method and decoded path.
    using Delay = std::function<std::chrono::milliseconds(std::string_view method, std::string_view path)>;
    // The lane of a request, by its decoded path and its Authorization header's value (empty when
    // it has none).
    using Lane = std::function<std::string(std::string_view path, std::string_view authorization)>;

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
    // Asks lane of every whole request, on a worker that holds no lock of the server's. Without
    // it every request is of one lane. Set before start().
    void laneBy(Lane lane);

    // How many requests of one lane are served at once, and how long one waits for its turn.
    static constexpr std::size_t maxServedPerLane = 4;
    static constexpr std::chrono::seconds maxLaneWait{30};
    // The most the replies waiting for their callers hold together.
    static constexpr std::size_t maxUnsentBytes = 256 * 1024 * 1024;

private:
    using Clock = std::chrono::steady_clock;
    struct Connection;
    // The whole requests of one lane waiting for a worker, and how many of its are being served.
    struct LaneQueue {
        std::deque<std::unique_ptr<Connection>> waiting;
        std::size_t served = 0;
    };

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
    void sendRest(int fd);
    void sweep(Clock::time_point now);
    void turnAwayLate(Clock::time_point now);
    // The lane whose waiting request a free worker takes next, or none. Hold m_queueMutex.
    std::map<std::string, LaneQueue>::iterator nextLane();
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
    // Whole requests whose lane is not known yet, and those whose is, by lane.
    std::deque<std::unique_ptr<Connection>> m_ready;
    std::map<std::string, LaneQueue> m_lanes;
    std::size_t m_busy = 0;
    std::atomic<bool> m_stopping = false;
    // The bytes of replies not yet taken by their callers.
    std::atomic<std::size_t> m_unsentBytes = 0;

    // Connections a worker is done with, for the reading thread.
    std::mutex m_returnMutex;
    std::vector<std::unique_ptr<Connection>> m_returned;
    bool m_readerDone = false;

    std::chrono::milliseconds m_quiet{0};
    std::function<void()> m_idleTask;
    Delay m_delay;
    Lane m_lane;
};

} // namespace devbackend
