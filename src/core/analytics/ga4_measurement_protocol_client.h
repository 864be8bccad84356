#pragma once

#include "platform/time/clock.h"

#include "build_settings.h"

#include <QString>

#include <qcorotask.h>

class PreferencesStore;

// Posts usage events to the analytics vendor's Measurement Protocol collection endpoint, with a
// client id kept in the preferences store for this installation. Best effort: nothing waits for
// it and every failure is swallowed. Without an endpoint, measurement id or API secret nothing
// is sent.
class Ga4MeasurementProtocolClient {
public:
    static constexpr const char *clientIdKey = "analytics.ga4ClientId";

    explicit Ga4MeasurementProtocolClient(
        PreferencesStore &preferences, Clock &clock = Clock::system(),
        QString endpoint = BuildSettings::analyticsEndpoint(),
        QString measurementId = BuildSettings::analyticsMeasurementId(),
        QString apiSecret = BuildSettings::analyticsApiSecret());

    // One event without parameters. Never fails; the reply is ignored. The preferences store and
    // the clock are used before the first suspension only.
    QCoro::Task<> logEvent(QString name) const;

private:
    // The stored client id; on first use, the microseconds since the epoch, "." and a random
    // positive integer, stored at once.
    QString clientId() const;

    PreferencesStore &m_preferences;
    Clock &m_clock;
    QString m_endpoint;
    QString m_measurementId;
    QString m_apiSecret;
};
