#pragma once

// A loopback TCP port that refuses every connection for as long as this object lives: a socket is
// bound to it but never listens, so no other process or test can take the port meanwhile.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();

    RefusingPort(const RefusingPort &) = delete;
    RefusingPort &operator=(const RefusingPort &) = delete;

    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};
