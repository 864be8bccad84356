#pragma once

namespace devbackend {

class RouteTable;

// /backup/export: the caller's store as one file of this back-end's own format (a header naming
// the store and the time, then the store's data). /backup/restore (multipart "file"): such a file
// of the same store replaces the store's data at once and answers {"restoredCounts": {...}}; any
// other file is refused before anything changes. Members who may manage the settings only.
void registerBackupRoutes(RouteTable &routes);

} // namespace devbackend
