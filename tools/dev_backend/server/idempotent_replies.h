#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

namespace devbackend {

// The first reply to each create sent with an Idempotency-Key, kept per store and caller for a
// day, so that a create sent again after its reply was lost answers with the document it made
// instead of making another. Replies are kept in the order they came: the oldest go first, when
// their day is over or when the kept replies pass maxReplies or maxBytes of bodies. When a restore
// replaces a store's data, the replies naming documents it took away go; the others stay.
// Shared by every store's requests, under a lock of its own held for one call at a time.
class IdempotentReplies {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    struct Reply {
        std::string route;   // method and path the key was first sent with
        std::string request; // a digest of what was sent with it (see RouteTable)
        int status = 0;
        std::string body;
        std::string contentType;
        TimePoint at;
    };

    IdempotentReplies() = default;
    // The index points into the list: moved whole it stays valid, copied it would not. Moved only
    // while nothing serves (the demo data handed to the back-end).
    IdempotentReplies(const IdempotentReplies &) = delete;
    IdempotentReplies &operator=(const IdempotentReplies &) = delete;
    IdempotentReplies(IdempotentReplies &&other) noexcept;
    IdempotentReplies &operator=(IdempotentReplies &&other) noexcept;

    static constexpr std::chrono::hours lifetime{24};
    static constexpr std::size_t maxReplies = 20000;
    static constexpr std::size_t maxBytes = 64 * 1024 * 1024;

    // The reply kept for this key, if any.
    std::optional<Reply> find(const std::string &organizationId, const std::string &userId, const std::string &key) const;
    // Keeps reply under key; forgets the replies older than a day, then the oldest past the caps.
    void remember(const std::string &organizationId, const std::string &userId, const std::string &key, Reply reply);
    // Forgets the replies older than a day at now.
    void forgetExpired(TimePoint now);
    // Forgets every reply kept for the store that keeps does not keep.
    void forgetStoreExcept(const std::string &organizationId, const std::function<bool(const Reply &)> &keeps);

    // A create that lets other requests in while it runs holds its key meanwhile, so that the same
    // create sent again then is not made a second time: false when the key is held already.
    bool hold(const std::string &organizationId, const std::string &userId, const std::string &key);
    void release(const std::string &organizationId, const std::string &userId, const std::string &key);

    std::size_t size() const;
    std::size_t bytes() const;

    // Whether text may serve as a key: 1 to 200 visible ASCII characters.
    static bool isValidKey(const std::string &text);
    // The refusal (400) of a key that may not serve, an empty one too.
    static constexpr const char *invalidKeyText = "The Idempotency-Key header must be 1 to 200 visible characters.";

private:
    struct Kept {
        std::string id;
        Reply reply;
    };
    void forget(std::list<Kept>::iterator kept);
    void forgetOlderThan(TimePoint now);

    mutable std::mutex m_mutex;
    std::list<Kept> m_byAge; // oldest first
    std::unordered_map<std::string, std::list<Kept>::iterator> m_byKey;
    std::size_t m_bytes = 0;
    std::set<std::string> m_held;
};

} // namespace devbackend
