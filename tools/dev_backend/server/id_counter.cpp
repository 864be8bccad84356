#include "dev_backend/server/id_counter.h"

namespace devbackend {

IdCounter::IdCounter(IdCounter &&other) noexcept
    : m_next(other.m_next.load())
{
}

IdCounter &IdCounter::operator=(IdCounter &&other) noexcept
{
    m_next = other.m_next.load();
    return *this;
}

void IdCounter::raiseTo(long next)
{
    long seen = m_next.load();
    while (seen < next && !m_next.compare_exchange_weak(seen, next)) {
    }
}

} // namespace devbackend
