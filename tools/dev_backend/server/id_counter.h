#pragma once

#include <atomic>

namespace devbackend {

// The number of the back-end's next generated id, shared by every store's requests: each number
// is given out once, whichever store asks, without a lock.
class IdCounter {
public:
    explicit IdCounter(long next)
        : m_next(next)
    {
    }
    // Moved only while nothing serves (the demo data handed to the back-end).
    IdCounter(IdCounter &&other) noexcept;
    IdCounter &operator=(IdCounter &&other) noexcept;

    // A number no other call has had.
    long take() { return m_next.fetch_add(1); }
    // The number take() gives next.
    long next() const { return m_next.load(); }
    // Makes the next number at least next (a restore's counter), never lower.
    void raiseTo(long next);

private:
    std::atomic<long> m_next;
};

} // namespace devbackend
