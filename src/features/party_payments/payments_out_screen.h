#pragma once

#include "features/party_payments/party_payments_screen.h"

// Payments made to suppliers outside any one purchase; recorded by members who may manage
// purchases.
class PaymentsOutScreen : public PartyPaymentsScreen {
    Q_OBJECT
public:
    explicit PaymentsOutScreen(const StoreSession &session, QWidget *parent = nullptr);
};
