#include "features/suppliers/suppliers_screen.h"

#include "core/suppliers/supplier_repository.h"
#include "core/session/store_session.h"
#include "features/suppliers/supplier_ledger_sheet.h"
#include "features/suppliers/suppliers_pages.h"

SuppliersScreen::SuppliersScreen(const StoreSession &session, ImportOpener importOpener, QWidget *parent)
    : PartyListScreen(
          session, session.repository<SupplierRepository>(),
          Wording{
              .noun = QStringLiteral("supplier"),
              .title = QStringLiteral("Suppliers"),
              .importKey = QStringLiteral("suppliers"),
              .emptyIcon = QStringLiteral("local_shipping"),
              .emptyTitle = QStringLiteral("No suppliers yet"),
              .emptyBody = QStringLiteral("Add your first supplier, or add one while recording a purchase."),
              .deleteNote =
                  QStringLiteral(" Past purchases from them are kept, just no longer linked to a supplier record."),
          },
          PermissionModule::Purchases, std::move(importOpener), parent)
{
    setObjectName(QStringLiteral("suppliersScreen"));
}

QCoro::Task<> SuppliersScreen::showLedger(Party party)
{
    return showSupplierLedgerSheet(this, session(), std::move(party));
}

#include "moc_suppliers_screen.cpp"
