#pragma once

// How long one exchange may take as a whole, from sending the request to the reply's last byte,
// however steadily its bytes come: a reply that drips never holds its caller for ever.
namespace RequestDeadline {

// A call whose reply is a record or a page of records.
inline constexpr int callMs = 60 * 1000;
// A file either way (an export, a backup, an upload), which may be large on a slow line.
inline constexpr int fileMs = 5 * 60 * 1000;

} // namespace RequestDeadline
