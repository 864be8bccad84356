#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace devbackend {

// How many records each store held after its last change, so that a store's create can be
// weighed against the cap on all stores together without reading the other stores' books, which
// their own locks guard. Under a lock of its own, held for one call.
class RecordTally {
public:
    RecordTally() = default;
    // Moved only while nothing serves (the demo data handed to the back-end).
    RecordTally(RecordTally &&other) noexcept;
    RecordTally &operator=(RecordTally &&other) noexcept;

    void set(const std::string &organizationId, std::size_t records);
    // The records of every store but this one.
    std::size_t othersThan(const std::string &organizationId) const;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::size_t> m_records;
};

} // namespace devbackend
