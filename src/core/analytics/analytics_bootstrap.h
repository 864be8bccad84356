#pragma once

#include "core/analytics/ga4_measurement_protocol_client.h"

#include <qcorotask.h>

// The three usage events of the application. Each is started without waiting for it and never
// fails, so none of them delays the user.
class AnalyticsBootstrap {
public:
    explicit AnalyticsBootstrap(Ga4MeasurementProtocolClient client);

    // At start-up: waits for the platform's analytics hook, then starts "app_open".
    QCoro::Task<> bootstrap() const;
    // After every completed sign-in, new and returning users alike: starts "sign_up".
    void logSignUp() const;
    // After a store was created: starts "create_store".
    void logStoreCreated() const;

private:
    Ga4MeasurementProtocolClient m_client;
};
