#pragma once

#include <string>

namespace devbackend {

struct StoreSnapshot;

// Whether a backup's data may replace a store's: every value the routes read as a given kind is
// of that kind, every figure finite and within the limits a route would take, every text of the
// kind a route would take it as (one line unless a note, an address, a description or a reason;
// an e-mail an address), and the invoice numbering can only move forward.
// A file sealed with the back-end's key can still carry data the routes never wrote (an older
// build's, or one edited by whoever holds the key), and a restore that lets it in leaves every
// member of the store on a failing screen.
class BackupDataCheck {
public:
    // Why the snapshot may not be restored, or empty.
    static std::string problem(const StoreSnapshot &snapshot);
};

} // namespace devbackend
