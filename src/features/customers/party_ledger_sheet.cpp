#include "features/customers/party_ledger_sheet.h"

#include "features/parties/ledger_stand_in_sheet.h"

QCoro::Task<> showPartyLedgerSheet(const QWidget *context, Customer customer)
{
    return showLedgerStandInSheet(context, QStringLiteral("partyLedger"),
                                  customer.name + QStringLiteral(" — Party Ledger"), customer.name);
}
