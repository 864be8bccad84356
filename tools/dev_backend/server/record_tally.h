#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace devbackend {

// How many records each store held after its last change, and whose account each store counts
// toward, so that a store's create can be weighed against the caps on its account's stores and on
// all stores together without reading the other stores' books, which their own locks guard. Under
// a lock of its own, held for one call.
class RecordTally {
public:
    // What the stores other than one hold.
    struct Others {
        std::optional<std::size_t> account; // the stores of its account; none when it has none
        std::size_t all = 0;
    };

    RecordTally() = default;
    // Moved only while nothing serves (the demo data handed to the back-end).
    RecordTally(RecordTally &&other) noexcept;
    RecordTally &operator=(RecordTally &&other) noexcept;

    // The account whose stores the store counts with: its owner's.
    void own(const std::string &organizationId, const std::string &accountId);
    void set(const std::string &organizationId, std::size_t records);
    Others othersThan(const std::string &organizationId) const;

private:
    struct Store {
        std::string account; // empty: a store of no account
        std::size_t records = 0;
    };

    mutable std::mutex m_mutex;
    std::map<std::string, Store> m_stores;
    std::map<std::string, std::size_t> m_byAccount;
    std::size_t m_all = 0;
};

} // namespace devbackend
