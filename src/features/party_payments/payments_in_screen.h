#pragma once

#include "platform/time/clock.h"
#include "features/party_payments/party_payments_screen.h"

#include "build_settings.h"

// Payments received from customers outside any one bill; recorded by members who may manage
// billing.
class PaymentsInScreen : public PartyPaymentsScreen {
    Q_OBJECT
public:
    explicit PaymentsInScreen(QString baseUrl = BuildSettings::apiBaseUrl(), Clock &clock = Clock::system(),
                              QWidget *parent = nullptr);
};
