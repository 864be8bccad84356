#pragma once

#include <httplib.h>

#include <chrono>
#include <string>

namespace devbackend {

// One request's connection as httplib reads and writes it: the bytes the listener has read
// already come first, then the socket. Every wait on the socket ends after the wait given or at
// the deadline, whichever comes first: reading at the request's deadline, writing at a deadline
// of its own that starts with the reply. Writes are gathered, not sent: the server sends the whole
// reply (takeWritten()) without a worker waiting for the caller to take it. Only what must reach
// the caller before it sends more (an interim reply, while httplib reads) is sent at once.
class SocketStream : public httplib::Stream {
public:
    using Clock = std::chrono::steady_clock;

    SocketStream(int fd, std::string buffered, Clock::time_point readDeadline, std::chrono::milliseconds wait,
                 std::chrono::milliseconds replyTime);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char *ptr, size_t size) override;
    ssize_t write(const char *ptr, size_t size) override;
    void get_remote_ip_and_port(std::string &ip, int &port) const override;
    void get_local_ip_and_port(std::string &ip, int &port) const override;
    socket_t socket() const override { return m_fd; }

    // Sends what was written, waiting for the caller; false when it stopped taking it in time.
    bool flush();
    // What was written and not sent.
    std::string takeWritten() { return std::move(m_out); }
    // How many bytes httplib has read.
    std::size_t consumed() const { return m_consumed; }
    // What was read from the socket and not yet by httplib: the start of a next request.
    std::string takeUnread();

private:
    bool waitFor(short events, Clock::time_point deadline) const;

    int m_fd;
    std::string m_buffer;
    std::size_t m_position = 0;
    std::size_t m_consumed = 0;
    Clock::time_point m_readDeadline;
    std::chrono::milliseconds m_wait;
    std::chrono::milliseconds m_replyTime;
    Clock::time_point m_writeDeadline{};
    std::string m_out;
};

} // namespace devbackend
