#include "dev_backend/server/idempotent_replies.h"

#include <algorithm>

namespace devbackend {

namespace {

// Ids and keys hold no NUL, so the three never run together.
std::string idOf(const std::string &organizationId, const std::string &userId, const std::string &key)
{
    std::string id;
    id.reserve(organizationId.size() + userId.size() + key.size() + 2);
    id.append(organizationId).append(1, '\0').append(userId).append(1, '\0').append(key);
    return id;
}

std::size_t weightOf(const std::string &id, const IdempotentReplies::Reply &reply)
{
    return id.size() + reply.route.size() + reply.request.size() + reply.body.size() + reply.contentType.size();
}

} // namespace

IdempotentReplies::IdempotentReplies(IdempotentReplies &&other) noexcept
    : m_byAge(std::move(other.m_byAge))
    , m_byKey(std::move(other.m_byKey))
    , m_bytes(other.m_bytes)
    , m_held(std::move(other.m_held))
{
}

IdempotentReplies &IdempotentReplies::operator=(IdempotentReplies &&other) noexcept
{
    m_byAge = std::move(other.m_byAge);
    m_byKey = std::move(other.m_byKey);
    m_bytes = other.m_bytes;
    m_held = std::move(other.m_held);
    return *this;
}

std::optional<IdempotentReplies::Reply> IdempotentReplies::find(const std::string &organizationId,
                                                                const std::string &userId, const std::string &key) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_byKey.find(idOf(organizationId, userId, key));
    if (it == m_byKey.end())
        return std::nullopt;
    return it->second->reply;
}

void IdempotentReplies::remember(const std::string &organizationId, const std::string &userId, const std::string &key,
                                 Reply reply)
{
    std::lock_guard lock(m_mutex);
    forgetOlderThan(reply.at);
    std::string id = idOf(organizationId, userId, key);
    if (const auto it = m_byKey.find(id); it != m_byKey.end())
        forget(it->second);
    m_bytes += weightOf(id, reply);
    m_byAge.push_back({id, std::move(reply)});
    m_byKey.emplace(std::move(id), std::prev(m_byAge.end()));
    while (m_byAge.size() > 1 && (m_byAge.size() > maxReplies || m_bytes > maxBytes))
        forget(m_byAge.begin());
}

void IdempotentReplies::forgetExpired(TimePoint now)
{
    std::lock_guard lock(m_mutex);
    forgetOlderThan(now);
}

void IdempotentReplies::forgetOlderThan(TimePoint now)
{
    const TimePoint oldest = now - lifetime;
    while (!m_byAge.empty() && m_byAge.front().reply.at < oldest)
        forget(m_byAge.begin());
}

void IdempotentReplies::forgetStoreExcept(const std::string &organizationId,
                                          const std::function<bool(const Reply &)> &keeps)
{
    std::lock_guard lock(m_mutex);
    const std::string prefix = organizationId + '\0';
    for (auto it = m_byAge.begin(); it != m_byAge.end();) {
        const auto next = std::next(it);
        if (it->id.starts_with(prefix) && !keeps(it->reply))
            forget(it);
        it = next;
    }
}

void IdempotentReplies::forget(std::list<Kept>::iterator kept)
{
    m_bytes -= weightOf(kept->id, kept->reply);
    m_byKey.erase(kept->id);
    m_byAge.erase(kept);
}

bool IdempotentReplies::hold(const std::string &organizationId, const std::string &userId, const std::string &key)
{
    std::lock_guard lock(m_mutex);
    return m_held.insert(idOf(organizationId, userId, key)).second;
}

void IdempotentReplies::release(const std::string &organizationId, const std::string &userId, const std::string &key)
{
    std::lock_guard lock(m_mutex);
    m_held.erase(idOf(organizationId, userId, key));
}

std::size_t IdempotentReplies::size() const
{
    std::lock_guard lock(m_mutex);
    return m_byKey.size();
}

std::size_t IdempotentReplies::bytes() const
{
    std::lock_guard lock(m_mutex);
    return m_bytes;
}

bool IdempotentReplies::isValidKey(const std::string &text)
{
    return !text.empty() && text.size() <= 200
           && std::all_of(text.begin(), text.end(), [](unsigned char c) { return c > 0x20 && c < 0x7f; });
}

} // namespace devbackend
