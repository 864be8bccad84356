#include "core/customers/party_ledger_pdf_builder.h"

#include "core/parties/statement_pdf_builder.h"

QByteArray buildPartyLedgerPdf(const PartyLedger &ledger)
{
    return buildStatementPdf({ledger.customer.name, QStringLiteral("Party Ledger -- All-time"),
                              QStringLiteral("Total Billed"), ledger.totalBilled, ledger.totalPaid, ledger.totalDue,
                              StatementLine::listOf(ledger.entries)});
}
