#include "features/customers/customers_screen.h"

#include "core/customers/customer_controller.h"
#include "core/session/store_session.h"
#include "features/customers/customers_pages.h"
#include "features/customers/party_ledger_sheet.h"

CustomersScreen::CustomersScreen(const StoreSession &session, ImportOpener importOpener, QWidget *parent)
    : PartyListScreen(
          session,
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

PartyController *CustomersScreen::createController(ApiClient api, AuthController &auth)
{
    return new CustomerController(CustomerRepository(std::move(api)), auth, this);
}

QCoro::Task<> CustomersScreen::showLedger(Party party)
{
    return showPartyLedgerSheet(this, session(), std::move(party));
}

#include "moc_customers_screen.cpp"
