#include "features/party_payments/payments_in_screen.h"

PaymentsInScreen::PaymentsInScreen(QString baseUrl, Clock &clock, QWidget *parent)
    : PartyPaymentsScreen(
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
          std::move(baseUrl), clock, parent)
{
    setObjectName(QStringLiteral("paymentsInScreen"));
}

#include "moc_payments_in_screen.cpp"
