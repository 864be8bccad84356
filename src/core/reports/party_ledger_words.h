#pragma once

#include <QString>

// The words the party ledger uses for the party type shown, on screen and in its PDF.
struct PartyLedgerWords {
    QString parties; // "Customers"
    QString party;   // "Customer"
    QString billed;  // "Total Billed"
    QString empty;   // "No customers yet."
};

PartyLedgerWords partyLedgerWords(bool customers);
