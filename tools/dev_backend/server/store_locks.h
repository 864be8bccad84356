#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace devbackend {

// One lock per store, so that a store's requests wait for that store's work alone.
//
// The back-end's locks, in the one order a thread may take them (never one above a lock it holds):
//   1. one store's lock (a request holds one store's at most; a route of no store lets the
//      accounts lock go before it takes one, see RouteCall::withStoreOf),
//   2. the accounts lock (DevBackend::lockAccounts: users, memberships, tokens, codes),
//   3. the short locks inside shared structures, each held for one lookup or change and around
//      no other lock: a StoreMap's index, the idempotent replies, the record tally, this table's,
//      the server's queues, the console and the request log.
// So no two threads can each wait for a lock the other holds.
class StoreLocks {
public:
    // The store's lock, taken; counted as waiting meanwhile.
    std::unique_lock<std::mutex> lock(const std::string &organizationId);
    // Whether requests wait for the store's lock, so that a long holder may let them in.
    bool othersWaiting(const std::string &organizationId);

private:
    struct Room {
        std::mutex mutex;
        std::atomic<int> waiting = 0;
    };
    Room &roomOf(const std::string &organizationId);

    std::mutex m_roomsMutex;
    // Made on a store's first request, kept for the life of the process.
    std::map<std::string, std::unique_ptr<Room>> m_rooms;
};

} // namespace devbackend
