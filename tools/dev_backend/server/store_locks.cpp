/*
 * Hands out one mutex per store; roomOf releases the table's lock before the store's is awaited,
 * so a busy store does not hold up another's lookup.
 */
#include "dev_backend/server/store_locks.h"

namespace devbackend {

std::unique_lock<std::mutex> StoreLocks::lock(const std::string &organizationId)
{
    Room &room = roomOf(organizationId);
    ++room.waiting;
    std::unique_lock lock(room.mutex);
    // Lowered once the mutex is held, so the holder is not counted as waiting.
    --room.waiting;
    return lock;
}

bool StoreLocks::othersWaiting(const std::string &organizationId)
{
    return roomOf(organizationId).waiting.load() > 0;
}

StoreLocks::Room &StoreLocks::roomOf(const std::string &organizationId)
{
    std::lock_guard lock(m_roomsMutex);
    std::unique_ptr<Room> &room = m_rooms[organizationId];
    if (!room)
        room = std::make_unique<Room>();
    return *room;
}

} // namespace devbackend
