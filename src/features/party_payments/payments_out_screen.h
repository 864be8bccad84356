#pragma once

#include "platform/time/clock.h"
#include "features/party_payments/party_payments_screen.h"

#include "build_settings.h"

// Payments made to suppliers outside any one purchase; recorded by members who may manage
// purchases.
class PaymentsOutScreen : public PartyPaymentsScreen {
    Q_OBJECT
public:
    explicit PaymentsOutScreen(QString baseUrl = BuildSettings::apiBaseUrl(), Clock &clock = Clock::system(),
                               QWidget *parent = nullptr);
};
