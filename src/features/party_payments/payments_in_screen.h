#pragma once

#include "features/party_payments/party_payments_screen.h"

// Payments received from customers outside any one bill; recorded by members who may manage
// billing.
class PaymentsInScreen : public PartyPaymentsScreen {
    Q_OBJECT
public:
    explicit PaymentsInScreen(const StoreSession &session, QWidget *parent = nullptr);
};
