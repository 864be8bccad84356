#include "dev_backend/server/http_server.h"

#include "dev_backend/server/idempotent_replies.h"
#include "dev_backend/server/request_body_limits.h"
#include "dev_backend/server/socket_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>

#include <netdb.h>
#include <strings.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace devbackend {

namespace {

using namespace std::chrono_literals;

constexpr auto headTime = 5s;
constexpr auto readWait = 5s;
constexpr auto requestTime = 30s;
constexpr auto replyTime = 30s;
constexpr std::size_t maxPerAddress = 64;
constexpr std::size_t maxConnections = 512;
constexpr std::size_t workerCount = 32;
constexpr std::size_t maxHeadBytes = 64 * 1024;
constexpr int maxRequestsPerConnection = 100;
constexpr auto sweepEvery = 50ms;
constexpr const char *tooManyText = "Too many connections. Try again in a moment.";
constexpr const char *busyText = "The server is busy with other requests. Try again in a moment.";
constexpr const char *controlText = "A request's line and headers can't hold control characters.";
constexpr const char *bareLineFeedText = "Each line of a request's head must end with CR LF.";

std::string peerOf(const sockaddr_storage &address)
{
    char host[NI_MAXHOST] = {};
    getnameinfo(reinterpret_cast<const sockaddr *>(&address), sizeof address, host, sizeof host, nullptr, 0,
                NI_NUMERICHOST);
    return host;
}

// Whether name is a header's name: one or more of HTTP's token characters, so nothing (a blank
// before the colon, a folded line) leaves a server and a proxy in front of it reading two heads.
bool isHeaderName(std::string_view name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
               || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
    });
}

// The refusal of the first byte of head from checked on that breaks HTTP's line rules: a control
// character (a NUL, a CR that ends no line) or a line ended by a bare LF, where a proxy in front
// could end a header that the server reads on. None while all is well; checked then tells how far
// it looked (a CR last waits for the byte after it).
const char *headProblem(std::string_view head, std::size_t &checked)
{
    for (; checked < head.size(); ++checked) {
        const char c = head[checked];
        if (c == '\r') {
            if (checked + 1 == head.size())
                return nullptr;
            if (head[checked + 1] != '\n')
                return controlText;
            ++checked; // the line feed after it
        } else if (c == '\n') {
            return bareLineFeedText;
        } else if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) {
            return controlText;
        }
    }
    return nullptr;
}

std::size_t digitCount(std::string_view text)
{
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

bool namesHeader(std::string_view line, std::string_view name)
{
    return line.size() > name.size() && line[name.size()] == ':' && strncasecmp(line.data(), name.data(), name.size()) == 0;
}

std::string_view valueOf(std::string_view line, std::size_t nameSize)
{
    std::string_view value = line.substr(nameSize + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
    return value;
}

// The value of the Authorization header of the request whose head starts text, or empty.
std::string_view authorizationOf(std::string_view text)
{
    const std::string_view head = text.substr(0, text.find("\r\n\r\n"));
    for (std::size_t lineStart = head.find("\r\n"); lineStart != std::string_view::npos;) {
        lineStart += 2;
        const std::size_t lineEnd = std::min(head.find("\r\n", lineStart), head.size());
        const std::string_view line = head.substr(lineStart, lineEnd - lineStart);
        if (namesHeader(line, "authorization"))
            return valueOf(line, 13);
        lineStart = lineEnd == head.size() ? std::string_view::npos : lineEnd;
    }
    return {};
}

// The method and the decoded path of the request whose head starts text.
std::pair<std::string_view, std::string> methodAndPathOf(std::string_view text)
{
    const std::string_view line = text.substr(0, text.find("\r\n"));
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos)
        return {line, {}};
    std::string_view target = line.substr(space + 1);
    target = target.substr(0, target.find(' '));
    target = target.substr(0, target.find('?'));
    return {line.substr(0, space), httplib::detail::decode_url(std::string(target), false)};
}

void closeSocket(int fd)
{
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

const char *reasonOf(int status)
{
    switch (status) {
    case 400: return "Bad Request";
    case 408: return "Request Timeout";
    case 431: return "Request Header Fields Too Large";
    default: return "Service Unavailable";
    }
}

// A reply of status that closes the connection, with message as the family's error shape.
std::string closingReply(int status, const std::string &message)
{
    const std::string body = R"({"message":")" + message + R"("})";
    return "HTTP/1.1 " + std::to_string(status) + " " + reasonOf(status)
        + "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " + std::to_string(body.size())
        + "\r\nConnection: close\r\n" + (status == 503 ? "Retry-After: 1\r\n" : "") + "\r\n" + body;
}

} // namespace

struct HttpServer::Connection {
    int fd = -1;
    std::string peer;
    std::string buffer;           // read and not yet served
    std::size_t scanned = 0;      // the head ends after this
    std::size_t headChecked = 0;  // the head's bytes before this keep HTTP's line rules
    std::size_t requestEnd = 0;   // once the head is read: head and body
    bool bodyUnread = false;      // handed on at its head: its route refuses it without reading it
    bool continueSent = false;
    bool callerDone = false;      // the caller has sent all it will send
    bool closeAfter = false;      // set by the worker
    // httplib drops a header sent without a value before any route sees it: an Idempotency-Key
    // sent empty is refused here instead, once the request has arrived.
    const char *headRefusal = nullptr;
    int served = 0;
    Clock::time_point waitingSince; // for this request's head
    Clock::time_point firstByte{};  // of this request
    Clock::time_point lastByte{};
    Clock::time_point queuedAt{};   // whole, since when it waits for a worker
    std::string lane;
    std::string unsent;             // the reply, when the caller has not taken all of it yet
    std::size_t sentUpTo = 0;
    Clock::time_point replyStarted{};
    Clock::time_point lastSent{};

    // Whether the reading thread is sending the rest of a reply: until it is out, nothing is read.
    bool sending() const { return sentUpTo < unsent.size(); }

    void nextRequest(Clock::time_point now)
    {
        scanned = 0;
        headChecked = 0;
        requestEnd = 0;
        bodyUnread = false;
        continueSent = false;
        headRefusal = nullptr;
        waitingSince = now;
        firstByte = lastByte = buffer.empty() ? Clock::time_point{} : now;
    }
};

HttpServer::HttpServer() = default;

HttpServer::~HttpServer()
{
    close();
}

int HttpServer::open(const std::string &host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo *found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return -1;
    for (addrinfo *entry = found; entry && m_listener < 0; entry = entry->ai_next) {
        const int fd = ::socket(entry->ai_family, entry->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, entry->ai_protocol);
        if (fd < 0)
            continue;
        // Without SO_REUSEPORT, so a second back-end cannot quietly share the port.
        int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, entry->ai_addr, entry->ai_addrlen) == 0 && ::listen(fd, SOMAXCONN) == 0)
            m_listener = fd;
        else
            ::close(fd);
    }
    freeaddrinfo(found);
    if (m_listener < 0)
        return -1;
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(m_listener, reinterpret_cast<sockaddr *>(&bound), &length);
    return ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6 &>(bound).sin6_port
                                             : reinterpret_cast<const sockaddr_in &>(bound).sin_port);
}

void HttpServer::whenIdle(std::chrono::milliseconds quiet, std::function<void()> task)
{
    m_quiet = quiet;
    m_idleTask = std::move(task);
}

void HttpServer::delayBefore(Delay delay)
{
    m_delay = std::move(delay);
}

void HttpServer::laneBy(Lane lane)
{
    m_lane = std::move(lane);
}

void HttpServer::start()
{
    m_epoll = epoll_create1(EPOLL_CLOEXEC);
    m_wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    for (const int fd : {m_listener, m_wake}) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &event);
    }
    m_stopping = false;
    m_readerDone = false;
    for (std::size_t i = 0; i < workerCount; ++i)
        m_workers.emplace_back([this] { work(); });
    m_reader = std::thread([this] { read(); });
}

void HttpServer::close()
{
    if (m_reader.joinable()) {
        {
            std::lock_guard lock(m_queueMutex);
            m_stopping = true;
        }
        const std::uint64_t one = 1;
        (void)::write(m_wake, &one, sizeof one);
        m_reader.join();
        m_queueReady.notify_all();
        for (std::thread &worker : m_workers)
            worker.join();
        m_workers.clear();
        // Requests still waiting for their lane's turn are not served.
        for (auto &[name, lane] : m_lanes) {
            for (const std::unique_ptr<Connection> &connection : lane.waiting)
                closeSocket(connection->fd);
        }
        m_lanes.clear();
    }
    for (int *fd : {&m_listener, &m_epoll, &m_wake}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void HttpServer::read()
{
    Clock::time_point lastSweep = Clock::now();
    epoll_event events[128];
    while (!m_stopping) {
        auto timeout = sweepEvery;
        if (!m_held.empty()) {
            const auto untilDue = std::chrono::ceil<std::chrono::milliseconds>(m_held.begin()->first - Clock::now());
            timeout = std::clamp(untilDue, std::chrono::milliseconds(0), timeout);
        }
        const int count = epoll_wait(m_epoll, events, 128, int(timeout.count()));
        for (int i = 0; i < count; ++i) {
            const int fd = events[i].data.fd;
            if (fd == m_listener) {
                acceptAll();
            } else if (fd == m_wake) {
                std::uint64_t ignored = 0;
                (void)::read(m_wake, &ignored, sizeof ignored);
                takeBack();
            } else if (const auto it = m_reading.find(fd); it != m_reading.end()) {
                if (it->second->sending()) {
                    sendRest(fd);
                } else {
                    receive(*it->second);
                    advance(fd);
                }
            }
        }
        const Clock::time_point now = Clock::now();
        releaseHeld(now);
        if (now - lastSweep >= sweepEvery) {
            sweep(now);
            lastSweep = now;
        }
        if (m_idleTask && !m_idleTaskRan && now - m_lastActivity >= m_quiet) {
            std::unique_lock lock(m_queueMutex);
            if (m_busy == 0 && m_ready.empty() && m_lanes.empty() && m_held.empty()) {
                lock.unlock();
                m_idleTask();
                m_idleTaskRan = true;
            }
        }
    }
    // Closing: no new connection, none waiting for its request; those being served close after it.
    {
        std::lock_guard lock(m_returnMutex);
        m_readerDone = true;
        for (const std::unique_ptr<Connection> &connection : m_returned)
            closeSocket(connection->fd);
        m_returned.clear();
    }
    for (const auto &[fd, connection] : m_reading) {
        m_unsentBytes -= connection->unsent.size() - connection->sentUpTo;
        closeSocket(fd);
    }
    m_reading.clear();
    for (const auto &[due, connection] : m_held)
        closeSocket(connection->fd);
    m_held.clear();
    ::close(m_listener);
    m_listener = -1;
}

void HttpServer::acceptAll()
{
    for (;;) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        const int fd = accept4(m_listener, reinterpret_cast<sockaddr *>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            admit(fd, peerOf(address));
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        // Out of descriptors: the listener stays ready, so wait a little before trying again.
        if (errno == EMFILE || errno == ENFILE)
            std::this_thread::sleep_for(10ms);
        return;
    }
}

void HttpServer::admit(int fd, const std::string &peer)
{
    const auto fromPeer = m_openPerAddress.find(peer);
    const bool full = fromPeer != m_openPerAddress.end() && fromPeer->second >= maxPerAddress;
    if ((full && !makeRoom(peer)) || (m_open >= maxConnections && !makeRoom({}))) {
        turnAway(fd, 503, tooManyText);
        return;
    }
    // Replies leave whole (see SocketStream): nothing to gain from holding their last packet back.
    int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    auto connection = std::make_unique<Connection>();
    connection->fd = fd;
    connection->peer = peer;
    connection->nextRequest(Clock::now());
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.fd = fd;
    epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &event);
    m_reading[fd] = std::move(connection);
    ++m_openPerAddress[peer];
    ++m_open;
}

bool HttpServer::makeRoom(const std::string &peer)
{
    const Clock::time_point now = Clock::now();
    // Ranked by its address's share, then waiting for a head before sending a body, then the
    // longest wait for a head or the fewest body bytes a second.
    const auto worse = [this, now](const Connection &a, const Connection &b) {
        const std::size_t aShare = m_openPerAddress.at(a.peer);
        const std::size_t bShare = m_openPerAddress.at(b.peer);
        if (aShare != bShare)
            return aShare > bShare;
        const bool aIdle = a.requestEnd == 0;
        if (aIdle != (b.requestEnd == 0))
            return aIdle;
        if (aIdle)
            return a.waitingSince < b.waitingSince;
        const double aSeconds = std::chrono::duration<double>(now - a.firstByte).count();
        const double bSeconds = std::chrono::duration<double>(now - b.firstByte).count();
        return double(a.buffer.size()) * bSeconds < double(b.buffer.size()) * aSeconds;
    };
    // A connection being sent its reply is being served.
    Connection *victim = nullptr;
    for (const auto &[fd, connection] : m_reading) {
        if ((peer.empty() || connection->peer == peer) && !connection->sending() && (!victim || worse(*connection, *victim)))
            victim = connection.get();
    }
    if (!victim)
        return false;
    // A caller cut off in the middle of a request is told why; an idle connection just closes.
    if (victim->requestEnd != 0)
        turnAway(victim->fd, 503, tooManyText);
    else
        drop(victim->fd);
    return true;
}

void HttpServer::receive(Connection &connection)
{
    char chunk[16 * 1024];
    // A fair share per wake-up: the rest is read on the next.
    for (int round = 0; round < 4; ++round) {
        const ssize_t got = ::recv(connection.fd, chunk, sizeof chunk, 0);
        if (got > 0) {
            const Clock::time_point now = Clock::now();
            if (connection.buffer.empty() && connection.firstByte == Clock::time_point{})
                connection.firstByte = now;
            connection.lastByte = now;
            connection.buffer.append(chunk, std::size_t(got));
            if (std::size_t(got) < sizeof chunk)
                return;
            continue;
        }
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            connection.callerDone = true;
        return;
    }
}

void HttpServer::advance(int fd)
{
    Connection &connection = *m_reading.at(fd);
    std::string &buffer = connection.buffer;
    if (connection.requestEnd == 0) {
        const std::size_t end = buffer.find("\r\n\r\n", connection.scanned);
        // The head's bytes only: the body is its route's to read.
        if (const char *problem = headProblem(std::string_view(buffer).substr(0, end == std::string::npos ? end : end + 4),
                                              connection.headChecked)) {
            turnAway(fd, 400, problem);
            return;
        }
        if (end == std::string::npos) {
            connection.scanned = buffer.size() < 3 ? 0 : buffer.size() - 3;
            if (buffer.size() > maxHeadBytes)
                turnAway(fd, 431, "The request's line and headers can be at most 64 KB.");
            else if (connection.callerDone)
                drop(fd);
            return;
        }
        const std::size_t headEnd = end + 4;
        connection.requestEnd = headEnd;
        bool expectsContinue = false;
        std::optional<std::string_view> contentLength;
        std::string_view head(buffer.data(), end);
        for (std::size_t lineStart = head.find("\r\n"); lineStart != std::string_view::npos;) {
            lineStart += 2;
            const std::size_t lineEnd = std::min(head.find("\r\n", lineStart), head.size());
            const std::string_view line = head.substr(lineStart, lineEnd - lineStart);
            if (!isHeaderName(line.substr(0, line.find(':'))) || line.find(':') == std::string_view::npos) {
                turnAway(fd, 400, "Each header line must be a name, a colon and a value.");
                return;
            }
            if (namesHeader(line, "transfer-encoding")) {
                connection.bodyUnread = true;
            } else if (namesHeader(line, "expect")) {
                const std::string_view value = valueOf(line, 6);
                expectsContinue = value.size() == 12 && strncasecmp(value.data(), "100-continue", 12) == 0;
            } else if (namesHeader(line, "idempotency-key")) {
                if (valueOf(line, 15).empty())
                    connection.headRefusal = IdempotentReplies::invalidKeyText;
            } else if (namesHeader(line, "content-length")) {
                const std::string_view value = valueOf(line, 14);
                if (value.empty() || digitCount(value) != value.size()) {
                    turnAway(fd, 400, "Content-Length must be a whole number of bytes.");
                    return;
                }
                // Two lengths would let the server and a proxy before it split the stream apart.
                if (contentLength && *contentLength != value) {
                    turnAway(fd, 400, "The request has two different Content-Length headers.");
                    return;
                }
                contentLength = value;
                const std::size_t length = value.size() <= 12 ? std::strtoull(std::string(value).c_str(), nullptr, 10) : 0;
                // A body the route refuses on its head alone is not read.
                if (value.size() > 12 || length > maxRequestBodyBytes)
                    connection.bodyUnread = true;
                else
                    connection.requestEnd = headEnd + length;
            }
            lineStart = lineEnd == head.size() ? std::string_view::npos : lineEnd;
        }
        if (connection.bodyUnread)
            connection.requestEnd = headEnd;
        buffer.reserve(connection.requestEnd);
        if (expectsContinue && buffer.size() < connection.requestEnd && !connection.continueSent) {
            static const std::string goOn = "HTTP/1.1 100 Continue\r\n\r\n";
            (void)::send(fd, goOn.data(), goOn.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            connection.continueSent = true;
        }
    }
    if (buffer.size() >= connection.requestEnd && connection.headRefusal)
        turnAway(fd, 400, connection.headRefusal);
    else if (buffer.size() >= connection.requestEnd)
        dispatch(fd);
    else if (connection.callerDone)
        drop(fd);
}

void HttpServer::dispatch(int fd)
{
    const auto it = m_reading.find(fd);
    epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr);
    const Clock::time_point now = Clock::now();
    m_lastActivity = now;
    m_idleTaskRan = false;
    std::unique_ptr<Connection> connection = std::move(it->second);
    m_reading.erase(it);
    if (m_delay) {
        const auto [method, path] = methodAndPathOf(connection->buffer);
        if (const std::chrono::milliseconds wait = m_delay(method, path); wait.count() > 0) {
            m_held.emplace(now + wait, std::move(connection));
            return;
        }
    }
    enqueue(std::move(connection));
}

void HttpServer::enqueue(std::unique_ptr<Connection> connection)
{
    connection->queuedAt = Clock::now();
    {
        std::lock_guard lock(m_queueMutex);
        m_ready.push_back(std::move(connection));
    }
    m_queueReady.notify_one();
}

void HttpServer::releaseHeld(Clock::time_point now)
{
    while (!m_held.empty() && m_held.begin()->first <= now)
        enqueue(std::move(m_held.extract(m_held.begin()).mapped()));
}

void HttpServer::takeBack()
{
    std::vector<std::unique_ptr<Connection>> returned;
    {
        std::lock_guard lock(m_returnMutex);
        returned.swap(m_returned);
    }
    const Clock::time_point now = Clock::now();
    m_lastActivity = now;
    for (std::unique_ptr<Connection> &connection : returned) {
        const int fd = connection->fd;
        if (connection->sending()) {
            // The rest of the reply goes as the caller takes it; then its next request is read.
            connection->replyStarted = connection->lastSent = now;
            epoll_event event{};
            event.events = EPOLLOUT;
            event.data.fd = fd;
            epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &event);
            m_reading[fd] = std::move(connection);
            continue;
        }
        if (connection->closeAfter) {
            m_reading[fd] = std::move(connection);
            drop(fd);
            continue;
        }
        connection->nextRequest(now);
        epoll_event event{};
        event.events = EPOLLIN | EPOLLRDHUP;
        event.data.fd = fd;
        epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &event);
        m_reading[fd] = std::move(connection);
        // A caller may have sent its next request behind the last one.
        if (!m_reading[fd]->buffer.empty())
            advance(fd);
    }
}

void HttpServer::sendRest(int fd)
{
    Connection &connection = *m_reading.at(fd);
    while (connection.sending()) {
        const ssize_t count = ::send(fd, connection.unsent.data() + connection.sentUpTo,
                                     connection.unsent.size() - connection.sentUpTo, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count > 0) {
            connection.sentUpTo += std::size_t(count);
            m_unsentBytes -= std::size_t(count);
            connection.lastSent = Clock::now();
        } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        } else if (count == 0 || errno != EINTR) {
            drop(fd);
            return;
        }
    }
    connection.unsent = {};
    connection.sentUpTo = 0;
    if (connection.closeAfter) {
        drop(fd);
        return;
    }
    const Clock::time_point now = Clock::now();
    m_lastActivity = now;
    connection.nextRequest(now);
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.fd = fd;
    epoll_ctl(m_epoll, EPOLL_CTL_MOD, fd, &event);
    if (!connection.buffer.empty())
        advance(fd);
}

void HttpServer::sweep(Clock::time_point now)
{
    std::vector<std::pair<int, const char *>> late;
    std::vector<int> notTaking;
    for (const auto &[fd, connection] : m_reading) {
        if (connection->sending()) {
            // A reply not taken in time is cut off: nothing else can be said on the connection.
            if (now - connection->replyStarted > replyTime || now - connection->lastSent > readWait)
                notTaking.push_back(fd);
        } else if (connection->requestEnd == 0 && now - connection->waitingSince > headTime)
            late.emplace_back(fd, connection->buffer.empty() ? nullptr : "The request's line and headers took longer than 5 s.");
        else if (connection->requestEnd != 0
                 && (now - connection->lastByte > readWait || now - connection->firstByte > requestTime))
            late.emplace_back(fd, "The request body took too long to arrive.");
    }
    for (const auto &[fd, message] : late) {
        if (message)
            turnAway(fd, 408, message);
        else
            drop(fd);
    }
    for (const int fd : notTaking)
        drop(fd);
    turnAwayLate(now);
}

void HttpServer::turnAwayLate(Clock::time_point now)
{
    std::vector<std::unique_ptr<Connection>> late;
    {
        std::lock_guard lock(m_queueMutex);
        const auto takeLate = [&](std::deque<std::unique_ptr<Connection>> &queue) {
            for (auto it = queue.begin(); it != queue.end();) {
                if (now - (*it)->queuedAt > maxLaneWait) {
                    late.push_back(std::move(*it));
                    it = queue.erase(it);
                } else {
                    ++it;
                }
            }
        };
        takeLate(m_ready);
        for (auto lane = m_lanes.begin(); lane != m_lanes.end();) {
            takeLate(lane->second.waiting);
            lane = lane->second.waiting.empty() && lane->second.served == 0 ? m_lanes.erase(lane) : std::next(lane);
        }
    }
    for (std::unique_ptr<Connection> &connection : late) {
        const int fd = connection->fd;
        m_reading[fd] = std::move(connection);
        turnAway(fd, 503, busyText);
    }
}

void HttpServer::drop(int fd)
{
    const auto it = m_reading.find(fd);
    if (it != m_reading.end()) {
        epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr);
        m_unsentBytes -= it->second->unsent.size() - it->second->sentUpTo;
        const auto count = m_openPerAddress.find(it->second->peer);
        if (count != m_openPerAddress.end() && --count->second == 0)
            m_openPerAddress.erase(count);
        --m_open;
        m_reading.erase(it);
    }
    closeSocket(fd);
}

void HttpServer::turnAway(int fd, int status, const std::string &message)
{
    const std::string reply = closingReply(status, message);
    (void)::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    drop(fd);
}

void HttpServer::work()
{
    std::unique_lock lock(m_queueMutex);
    for (;;) {
        m_queueReady.wait(lock, [this] { return m_stopping || !m_ready.empty() || nextLane() != m_lanes.end(); });
        if (!m_ready.empty()) {
            // Its lane is asked for without the server's lock: the back-end may take locks of its own.
            std::unique_ptr<Connection> connection = std::move(m_ready.front());
            m_ready.pop_front();
            lock.unlock();
            if (m_lane) {
                const std::string path = methodAndPathOf(connection->buffer).second;
                connection->lane = m_lane(path, authorizationOf(connection->buffer));
            }
            lock.lock();
            m_lanes[connection->lane].waiting.push_back(std::move(connection));
            continue;
        }
        const auto lane = nextLane();
        if (lane == m_lanes.end())
            return;
        std::unique_ptr<Connection> connection = std::move(lane->second.waiting.front());
        lane->second.waiting.pop_front();
        ++lane->second.served;
        ++m_busy;
        lock.unlock();
        serve(std::move(connection));
        lock.lock();
        --m_busy;
        // A lane being served is never dropped meanwhile: lane still names it.
        if (--lane->second.served == 0 && lane->second.waiting.empty())
            m_lanes.erase(lane);
    }
}

std::map<std::string, HttpServer::LaneQueue>::iterator HttpServer::nextLane()
{
    auto next = m_lanes.end();
    for (auto lane = m_lanes.begin(); lane != m_lanes.end(); ++lane) {
        const LaneQueue &queue = lane->second;
        if (queue.waiting.empty() || queue.served >= maxServedPerLane)
            continue;
        if (next == m_lanes.end() || queue.served < next->second.served
            || (queue.served == next->second.served
                && queue.waiting.front()->queuedAt < next->second.waiting.front()->queuedAt))
            next = lane;
    }
    return next;
}

void HttpServer::serve(std::unique_ptr<Connection> connection)
{
    const bool last = ++connection->served >= maxRequestsPerConnection || connection->callerDone
        || connection->bodyUnread || m_stopping;
    SocketStream stream(connection->fd, std::move(connection->buffer), connection->firstByte + requestTime, readWait,
                        replyTime);
    bool closedByCaller = false;
    const bool processed = process_request(stream, last, closedByCaller, nullptr);
    // A body left unread (a refusal) would be taken for the next request.
    const bool readWhole = stream.consumed() >= connection->requestEnd;
    connection->buffer = stream.takeUnread();
    connection->closeAfter = !processed || closedByCaller || last || !readWhole;
    // Sent even when httplib failed to write it all: a reply cut on purpose leaves with what it had.
    std::string reply = stream.takeWritten();
    if (m_unsentBytes.fetch_add(reply.size()) + reply.size() > maxUnsentBytes) {
        m_unsentBytes -= reply.size();
        reply = closingReply(503, busyText);
        m_unsentBytes += reply.size();
        connection->closeAfter = true;
    }
    // What the socket takes at once leaves now; the reading thread sends the rest as the caller
    // takes it, so that a slow caller holds no worker.
    std::size_t sent = 0;
    bool lost = false;
    while (sent < reply.size() && !lost) {
        const ssize_t count = ::send(connection->fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count > 0)
            sent += std::size_t(count);
        else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        else if (count == 0 || errno != EINTR)
            lost = true;
    }
    m_unsentBytes -= lost ? reply.size() : sent;
    if (lost) {
        connection->closeAfter = true;
    } else if (sent < reply.size()) {
        connection->unsent = std::move(reply);
        connection->sentUpTo = sent;
    }
    {
        std::lock_guard lock(m_returnMutex);
        if (!m_readerDone) {
            m_returned.push_back(std::move(connection));
            const std::uint64_t one = 1;
            (void)::write(m_wake, &one, sizeof one);
            return;
        }
    }
    m_unsentBytes -= connection->unsent.size() - connection->sentUpTo;
    closeSocket(connection->fd);
}

} // namespace devbackend
