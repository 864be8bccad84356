#include "support/server_gate.h"

#include <chrono>

ServerGate::~ServerGate()
{
    open();
    // A handler still waking up must be out of wait() before the mutex goes away.
    std::unique_lock lock(m_mutex);
    m_left.wait(lock, [this] { return m_waiting == 0; });
}

bool ServerGate::wait(int maxMs)
{
    std::unique_lock lock(m_mutex);
    ++m_waiting;
    const bool opened = m_opened.wait_for(lock, std::chrono::milliseconds(maxMs), [this] { return m_open; });
    --m_waiting;
    m_left.notify_all(); // under the lock: the destructor cannot finish before this returns
    return opened;
}

void ServerGate::open()
{
    std::lock_guard lock(m_mutex);
    m_open = true;
    m_opened.notify_all();
}

int ServerGate::waiting() const
{
    std::lock_guard lock(m_mutex);
    return m_waiting;
}
