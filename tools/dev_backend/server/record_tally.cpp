#include "dev_backend/server/record_tally.h"

namespace devbackend {

RecordTally::RecordTally(RecordTally &&other) noexcept
    : m_stores(std::move(other.m_stores))
    , m_byAccount(std::move(other.m_byAccount))
    , m_all(other.m_all)
{
}

RecordTally &RecordTally::operator=(RecordTally &&other) noexcept
{
    m_stores = std::move(other.m_stores);
    m_byAccount = std::move(other.m_byAccount);
    m_all = other.m_all;
    return *this;
}

void RecordTally::own(const std::string &organizationId, const std::string &accountId)
{
    std::lock_guard lock(m_mutex);
    Store &store = m_stores[organizationId];
    if (!store.account.empty())
        m_byAccount[store.account] -= store.records;
    store.account = accountId;
    if (!accountId.empty())
        m_byAccount[accountId] += store.records;
}

void RecordTally::set(const std::string &organizationId, std::size_t records)
{
    std::lock_guard lock(m_mutex);
    Store &store = m_stores[organizationId];
    m_all = m_all - store.records + records;
    if (!store.account.empty())
        m_byAccount[store.account] = m_byAccount[store.account] - store.records + records;
    store.records = records;
}

RecordTally::Others RecordTally::othersThan(const std::string &organizationId) const
{
    std::lock_guard lock(m_mutex);
    const auto store = m_stores.find(organizationId);
    const std::size_t own = store == m_stores.end() ? 0 : store->second.records;
    Others others{std::nullopt, m_all - own};
    if (store != m_stores.end() && !store->second.account.empty())
        others.account = m_byAccount.at(store->second.account) - own;
    return others;
}

} // namespace devbackend
