#include "ui/shell/offline_overlay.h"

#include "ui/shell/offline_barrier.h"
#include "platform/net/app_lifecycle.h"
#include "platform/time/clock.h"
#include "platform/time/clock_timer.h"
#include "platform/ui/top_layer.h"

#include <utility>

namespace {

bool isDisconnected(const QList<ConnectivityMonitor::Connection> &connections)
{
    for (ConnectivityMonitor::Connection connection : connections) {
        if (connection != ConnectivityMonitor::Connection::None)
            return false;
    }
    return true;
}

} // namespace

OfflineOverlay::OfflineOverlay(TopLayer &layer, ConnectivityMonitor &monitor, AppLifecycle &lifecycle, Clock &clock,
                               const AppTheme &theme, HttpClientFactory makeHttpClient, QString baseUrl)
    : QObject(&layer)
    , m_clock(clock)
    , m_makeHttpClient(std::move(makeHttpClient))
    , m_baseUrl(std::move(baseUrl))
    , m_barrier(new OfflineBarrier(theme))
    , m_probeTimer(clock.createTimer(this))
{
    layer.addWidget(m_barrier);
    connect(&layer, &TopLayer::keyHeldBack, m_barrier, &OfflineBarrier::noteHeldBackKey);
    connect(m_probeTimer, &ClockTimer::timeout, this, [this] { probeOnce(); });

    connect(&lifecycle, &AppLifecycle::stateChanged, this, &OfflineOverlay::handleLifecycleChanged);
    connect(&monitor, &ConnectivityMonitor::changed, this, &OfflineOverlay::handleConnectivityChanged);
    // Whatever the system says now: it may call a network without a default route disconnected
    // while the back-end answers on it.
    probeOnce();
    rescheduleProbeTimer();
}

OfflineOverlay::~OfflineOverlay()
{
    // Closing a client ends its probe from the event loop; that probe must not touch the overlay.
    m_disposed = true;
    const QList<std::shared_ptr<HttpClient>> clients = std::exchange(m_probeClients, {});
    for (const std::shared_ptr<HttpClient> &client : clients)
        client->close();
    delete m_barrier;
}

void OfflineOverlay::handleConnectivityChanged(const QList<ConnectivityMonitor::Connection> &connections)
{
    // Losing every network is worth a probe even in the background; it fails at once when the
    // back-end is really out of reach.
    if (m_resumed || isDisconnected(connections))
        probeOnce();
}

void OfflineOverlay::handleLifecycleChanged(Qt::ApplicationState state)
{
    m_resumed = state == Qt::ApplicationActive;
    if (m_resumed) {
        probeOnce();
        rescheduleProbeTimer();
    } else {
        m_probeTimer->stop();
    }
}

void OfflineOverlay::rescheduleProbeTimer()
{
    m_probeTimer->stop();
    m_probeTimer->start(m_offline ? offlineProbePeriodMs : onlineProbePeriodMs);
}

QCoro::Task<> OfflineOverlay::probeOnce()
{
    QPointer<OfflineOverlay> guard(this);
    const quint64 probe = ++m_lastProbe;
    const std::shared_ptr<HttpClient> client = m_makeHttpClient();
    m_probeClients.append(client);

    ClockTimer *limit = m_clock.createTimer(this);
    limit->setSingleShot(true);
    connect(limit, &ClockTimer::timeout, this, [client] { client->close(); });
    limit->start(probeLimitMs);

    // Straight through the HTTP client: none of the REST client's headers.
    HttpRequest request;
    request.method = "GET";
    request.url = QUrl(m_baseUrl + QStringLiteral("/health"));

    bool reachable = false;
    try {
        co_await client->send(request);
        reachable = true;
    } catch (...) {
        // No reply, or none within the limit: the back-end is out of reach.
    }
    if (!guard || m_disposed)
        co_return;

    limit->stop();
    limit->deleteLater();
    m_probeClients.removeOne(client);
    client->close();
    if (reachable)
        setOffline(false);
    else if (probe == m_lastProbe)
        setOffline(true);
}

void OfflineOverlay::setOffline(bool offline)
{
    if (offline == m_offline)
        return;
    m_offline = offline;
    m_barrier->setVisible(offline);
    rescheduleProbeTimer();
}

#include "moc_offline_overlay.cpp"
