#include "core/analytics/analytics_bootstrap.h"

#include "core/analytics/firebase_analytics_bootstrap.h"

AnalyticsBootstrap::AnalyticsBootstrap(Ga4MeasurementProtocolClient client)
    : m_client(std::move(client))
{
}

QCoro::Task<> AnalyticsBootstrap::bootstrap() const
{
    // A copy, so the event does not depend on this object after the hook's suspension.
    const Ga4MeasurementProtocolClient client = m_client;
    co_await FirebaseAnalyticsBootstrap::bootstrap();
    client.logEvent(QStringLiteral("app_open"));
}

void AnalyticsBootstrap::logSignUp() const
{
    m_client.logEvent(QStringLiteral("sign_up"));
}

void AnalyticsBootstrap::logStoreCreated() const
{
    m_client.logEvent(QStringLiteral("create_store"));
}
