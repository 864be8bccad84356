#include "dev_backend/server/record_tally.h"

namespace devbackend {

RecordTally::RecordTally(RecordTally &&other) noexcept
    : m_records(std::move(other.m_records))
{
}

RecordTally &RecordTally::operator=(RecordTally &&other) noexcept
{
    m_records = std::move(other.m_records);
    return *this;
}

void RecordTally::set(const std::string &organizationId, std::size_t records)
{
    std::lock_guard lock(m_mutex);
    m_records[organizationId] = records;
}

std::size_t RecordTally::othersThan(const std::string &organizationId) const
{
    std::lock_guard lock(m_mutex);
    std::size_t others = 0;
    for (const auto &[id, records] : m_records) {
        if (id != organizationId)
            others += records;
    }
    return others;
}

} // namespace devbackend
