#include "core/reports/party_ledger_words.h"

PartyLedgerWords partyLedgerWords(bool customers)
{
    if (customers) {
        return {QStringLiteral("Customers"), QStringLiteral("Customer"), QStringLiteral("Total Billed"),
                QStringLiteral("No customers yet.")};
    }
    return {QStringLiteral("Suppliers"), QStringLiteral("Supplier"), QStringLiteral("Total Purchased"),
            QStringLiteral("No suppliers yet.")};
}
