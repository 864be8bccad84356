#include "features/customers/customers_screen.h"

#include "core/customers/customer_repository.h"
#include "core/session/store_session.h"
#include "features/customers/customers_pages.h"
#include "features/customers/party_ledger_sheet.h"

CustomersScreen::CustomersScreen(const StoreSession &session, ImportOpener importOpener, QWidget *parent)
    : PartyListScreen(
          session, session.repository<CustomerRepository>(),
          Wording{
              .noun = QStringLiteral("customer"),
              .title = QStringLiteral("Customers"),
              .importKey = QStringLiteral("customers"),
              .emptyIcon = QStringLiteral("people"),
              .emptyTitle = QStringLiteral("No customers yet"),
              .emptyBody = QStringLiteral("Add your first customer to start billing them."),
              .deleteNote = QString(),
          },
          PermissionModule::Customers, std::move(importOpener), parent)
{
    setObjectName(QStringLiteral("customersScreen"));
}

QCoro::Task<> CustomersScreen::showLedger(Party party)
{
    return showPartyLedgerSheet(this, session(), std::move(party));
}

#include "moc_customers_screen.cpp"
