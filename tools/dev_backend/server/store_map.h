#pragma once

#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace devbackend {

// Each store's T, by store id. An entry is made or found under a lock of the map's own, held for
// that alone, so that one store's request may find its entry while another store's is being made:
// once made, an entry stays where it is (a std::map's nodes never move) and is never taken out.
// What an entry holds is guarded by its store's lock (see StoreLocks), not by this one.
template <typename T>
class StoreMap {
public:
    StoreMap() = default;
    // Moved only while nothing serves (the demo data handed to the back-end).
    StoreMap(StoreMap &&other) noexcept
        : m_entries(std::move(other.m_entries))
    {
    }
    StoreMap &operator=(StoreMap &&other) noexcept
    {
        m_entries = std::move(other.m_entries);
        return *this;
    }
    StoreMap(const StoreMap &) = delete;
    StoreMap &operator=(const StoreMap &) = delete;

    // The store's entry, made empty the first time it is asked for.
    T &operator[](const std::string &organizationId)
    {
        std::lock_guard lock(m_mutex);
        return m_entries[organizationId];
    }
    // The store's entry; throws std::out_of_range when it has none.
    T &at(const std::string &organizationId)
    {
        if (T *entry = find(organizationId))
            return *entry;
        throw std::out_of_range("no entry for store " + organizationId);
    }
    // The store's entry, or null.
    T *find(const std::string &organizationId)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_entries.find(organizationId);
        return it == m_entries.end() ? nullptr : &it->second;
    }
    const T *find(const std::string &organizationId) const
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_entries.find(organizationId);
        return it == m_entries.end() ? nullptr : &it->second;
    }

    // The stores that have an entry.
    std::vector<std::string> ids() const
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> ids;
        for (const auto &[id, entry] : m_entries)
            ids.push_back(id);
        return ids;
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::string, T> m_entries;
};

} // namespace devbackend
