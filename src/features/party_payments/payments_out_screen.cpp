#include "features/party_payments/payments_out_screen.h"

PaymentsOutScreen::PaymentsOutScreen(const StoreSession &session, QWidget *parent)
    : PartyPaymentsScreen(
          session,
          Wording{
              .basePath = QStringLiteral("/payments-out"),
              .module = PermissionModule::Purchases,
              .title = QStringLiteral("Payment-Out"),
              .addLabel = QStringLiteral("New payment-out"),
              .emptyIcon = QStringLiteral("north_east"),
              .emptyMessage = QStringLiteral("Record money paid to a supplier, even without a specific purchase."),
              .noNoteSubtitle = QStringLiteral("Payment made"),
              .direction = PartyPaymentDialog::Direction::Out,
              .dialog = {.title = QStringLiteral("Record a payment-out"),
                         .accountLabel = QStringLiteral("Paid from account")},
          },
          parent)
{
    setObjectName(QStringLiteral("paymentsOutScreen"));
}

#include "moc_payments_out_screen.cpp"
