#include "features/party_payments/payments_in_screen.h"

PaymentsInScreen::PaymentsInScreen(const StoreSession &session, QWidget *parent)
    : PartyPaymentsScreen(
          session,
          Wording{
              .basePath = QStringLiteral("/payments-in"),
              .module = PermissionModule::Billing,
              .title = QStringLiteral("Payment-In"),
              .addLabel = QStringLiteral("New payment-in"),
              .emptyIcon = QStringLiteral("south_west"),
              .emptyMessage = QStringLiteral("Record money received from a customer, even without a specific invoice."),
              .noNoteSubtitle = QStringLiteral("Payment received"),
              .direction = PartyPaymentDialog::Direction::In,
              .dialog = {.title = QStringLiteral("Record a payment-in"),
                         .accountLabel = QStringLiteral("Received into account")},
          },
          parent)
{
    setObjectName(QStringLiteral("paymentsInScreen"));
}

#include "moc_payments_in_screen.cpp"
