/*
 * Serves httplib's reads from a buffer that recv refills, and gathers its writes in a second
 * buffer that flush() sends. Both directions wait in waitFor, which bounds each wait by a time of
 * its own and by an overall deadline. They meet in is_readable(), which flushes gathered output
 * before more input is awaited. The read buffer and its position outlive a single read(), so what
 * lies beyond the request can be taken with takeUnread().
 */
#include "dev_backend/server/socket_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace devbackend {

namespace {

void addressOf(const sockaddr_storage &address, std::string &ip, int &port)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto &v4 = reinterpret_cast<const sockaddr_in &>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto &v6 = reinterpret_cast<const sockaddr_in6 &>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

} // namespace

SocketStream::SocketStream(int fd, std::string buffered, Clock::time_point readDeadline, std::chrono::milliseconds wait,
                           std::chrono::milliseconds replyTime)
    : m_fd(fd)
    , m_buffer(std::move(buffered))
    , m_readDeadline(readDeadline)
    , m_wait(wait)
    , m_replyTime(replyTime)
{
}

bool SocketStream::waitFor(short events, Clock::time_point deadline) const
{
    // The end is fixed once and the time left is worked out again on each turn, so signals that
    // interrupt poll (EINTR) cannot stretch the wait. With m_wait at 5 s and the deadline 2 s
    // away, the wait is 2 s.
    const auto until = std::min(deadline, Clock::now() + m_wait);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        // With 0 ms left poll still runs once, so a socket that is ready already is seen.
        if (left < 0)
            return false;
        pollfd entry{m_fd, events, 0};
        const int ready = ::poll(&entry, 1, int(left));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

bool SocketStream::is_readable() const
{
    // Whatever is waiting to be sent may be what the caller waits for (100 Continue).
    if (!m_out.empty())
        const_cast<SocketStream *>(this)->flush();
    return m_position < m_buffer.size() || waitFor(POLLIN, m_readDeadline);
}

bool SocketStream::is_writable() const
{
    // Writes are only gathered: nothing waits for the socket here.
    return true;
}

ssize_t SocketStream::read(char *ptr, size_t size)
{
    while (m_position == m_buffer.size()) {
        if (!is_readable())
            return -1;
        // httplib reads a head a byte at a time: read ahead and hand it out from here.
        m_buffer.resize(16 * 1024);
        m_position = 0;
        const ssize_t got = ::recv(m_fd, m_buffer.data(), m_buffer.size(), 0);
        // After a recv that brought nothing, the size is 0 again and equals m_position, which is
        // what makes the loop wait once more.
        m_buffer.resize(got > 0 ? std::size_t(got) : 0);
        // The peer closed its side: 0 means end of stream, while a timeout or an error gives -1.
        if (got == 0)
            return 0;
        if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return -1;
    }
    // May return less than asked: with 10 bytes left and a size of 100 it gives 10.
    const std::size_t count = std::min(size, m_buffer.size() - m_position);
    std::memcpy(ptr, m_buffer.data() + m_position, count);
    m_position += count;
    m_consumed += count;
    return ssize_t(count);
}

ssize_t SocketStream::write(const char *ptr, size_t size)
{
    m_out.append(ptr, size);
    return ssize_t(size);
}

bool SocketStream::flush()
{
    // The zero time point means not started. Later flushes keep the first one's deadline, so all
    // of them share one m_replyTime.
    if (m_writeDeadline == Clock::time_point{})
        m_writeDeadline = Clock::now() + m_replyTime;
    std::size_t sent = 0;
    while (sent < m_out.size()) {
        if (!waitFor(POLLOUT, m_writeDeadline))
            break;
        // Without MSG_NOSIGNAL, sending to a closed connection would raise SIGPIPE, which ends the
        // process by default.
        const ssize_t count = ::send(m_fd, m_out.data() + sent, m_out.size() - sent, MSG_NOSIGNAL);
        if (count > 0)
            sent += std::size_t(count);
        else if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            break;
    }
    const bool whole = sent == m_out.size();
    // An unsent rest is dropped as well, so a flush that returned false cannot be repeated.
    m_out.clear();
    return whole;
}

void SocketStream::get_remote_ip_and_port(std::string &ip, int &port) const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(m_fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        addressOf(address, ip, port);
}

void SocketStream::get_local_ip_and_port(std::string &ip, int &port) const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        addressOf(address, ip, port);
}

std::string SocketStream::takeUnread()
{
    std::string rest = m_buffer.substr(m_position);
    m_buffer.clear();
    m_position = 0;
    return rest;
}

} // namespace devbackend
