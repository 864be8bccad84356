/*
 * Sends one named event as a JSON POST, identified by a client id that is read from the
 * preferences or made on first use. logEvent prepares the whole request, suspends once for the
 * reply and ends normally whatever happened in between.
 */
#include "core/analytics/ga4_measurement_protocol_client.h"

#include "core/api/json.h"
#include "core/api/shared_network_access.h"
#include "core/api/url_encoding.h"
#include "platform/storage/preferences_store.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QUrl>

#include <QCoroNetworkReply>

#include <limits>

Ga4MeasurementProtocolClient::Ga4MeasurementProtocolClient(PreferencesStore &preferences, Clock &clock,
                                                           QString endpoint, QString measurementId,
                                                           QString apiSecret)
    : m_preferences(preferences)
    , m_clock(clock)
    , m_endpoint(std::move(endpoint))
    , m_measurementId(std::move(measurementId))
    , m_apiSecret(std::move(apiSecret))
{
}

QCoro::Task<> Ga4MeasurementProtocolClient::logEvent(QString name) const
{
    // One empty setting is enough to stop here, before clientId() runs, so no id is created or
    // stored while analytics is off.
    if (m_endpoint.isEmpty() || m_measurementId.isEmpty() || m_apiSecret.isEmpty())
        co_return;
    try {
        Json event = Json::object();
        event["name"] = toJson(name);
        event["params"] = Json::object();
        Json body = Json::object();
        body["client_id"] = toJson(clientId());
        body["events"] = Json::array({event});

        // The values are encoded so that a "&" or "=" in them cannot split the query. The endpoint
        // must not bring a query of its own, since "?" is added here.
        const QUrl url(m_endpoint + QStringLiteral("?measurement_id=") + encodeQueryValue(m_measurementId)
                       + QStringLiteral("&api_secret=") + encodeQueryValue(m_apiSecret));
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/plain; charset=utf-8"));
        // A plain client: the shared manager's cookie jar neither stores nor sends a cookie here.
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        QNetworkReply *reply = sharedNetworkAccessManager().post(request, serializeJson(body));
        // No member is used after this point, so this object may be gone when the reply arrives.
        co_await reply;
        // Never deleted inside its own finished() signal, which resumed us.
        reply->deleteLater();
    } catch (...) {
        // Analytics never disturbs the user: a failure is dropped without a trace.
    }
}

QString Ga4MeasurementProtocolClient::clientId() const
{
    const QString key = QString::fromLatin1(clientIdKey);
    // A stored but empty id counts as none and is replaced.
    if (const std::optional<QString> stored = m_preferences.get(key); stored && !stored->isEmpty())
        return *stored;
    // The clock is read in milliseconds, so the last three digits are always zero: 1700000000123
    // becomes 1700000000123000.
    const qint64 micros = m_clock.now().toMSecsSinceEpoch() * 1000;
    // The upper bound is exclusive and the lower one inclusive, so the number runs from 1 to
    // 4294967294 and is never zero.
    const quint32 random = QRandomGenerator::system()->bounded(1u, std::numeric_limits<quint32>::max());
    const QString id = QString::number(micros) + QLatin1Char('.') + QString::number(random);
    // Stored before it is returned, so that later events carry the same id.
    m_preferences.set(key, id);
    return id;
}
