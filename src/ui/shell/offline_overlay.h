#pragma once

#include "core/api/http_client.h"
#include "platform/net/connectivity_monitor.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <memory>

class AppLifecycle;
class AppTheme;
class Clock;
class ClockTimer;
class OfflineBarrier;
class TopLayer;

// Raises a barrier over the whole window, above every page, dialog and sheet, whenever the
// back-end does not answer, and lowers it when a health probe gets a reply again.
//
// Only a probe (GET of the base URL + "/health", without the client's own headers) decides: any
// reply within 6 s, whatever its status, counts as online. The connectivity monitor only says
// when to ask again: it knows whether some interface is up, and calls a network without a default
// route disconnected even when the back-end answers on it. Probes run at start, on every change
// the monitor reports (while resumed, or when it reports no network at all), every 15 s while
// online and every 4 s while offline, only while the application is resumed, and once more when
// it resumes.
//
// Each probe sends through a client of its own, closed when the probe ends, so a probe that
// hangs past its limit is aborted instead of holding a connection. Probes may overlap: a reply
// from any of them means online, while a failure counts only from the latest one started.
class OfflineOverlay : public QObject {
    Q_OBJECT
public:
    using HttpClientFactory = std::function<std::shared_ptr<HttpClient>()>;

    // Adds the barrier to layer and starts watching; the overlay is owned by layer.
    OfflineOverlay(
        TopLayer &layer, ConnectivityMonitor &monitor, AppLifecycle &lifecycle, Clock &clock, const AppTheme &theme,
        HttpClientFactory makeHttpClient, QString baseUrl);
    ~OfflineOverlay() override;

    bool isOffline() const { return m_offline; }
    OfflineBarrier *barrier() const { return m_barrier; }

    static constexpr int onlineProbePeriodMs = 15000;
    static constexpr int offlineProbePeriodMs = 4000;
    static constexpr int probeLimitMs = 6000;

private:
    void handleConnectivityChanged(const QList<ConnectivityMonitor::Connection> &connections);
    void handleLifecycleChanged(Qt::ApplicationState state);
    void rescheduleProbeTimer();
    QCoro::Task<> probeOnce();
    void setOffline(bool offline);

    Clock &m_clock;
    HttpClientFactory m_makeHttpClient;
    QString m_baseUrl;
    QPointer<OfflineBarrier> m_barrier;
    ClockTimer *m_probeTimer;
    QList<std::shared_ptr<HttpClient>> m_probeClients;
    quint64 m_lastProbe = 0;
    bool m_offline = false;
    bool m_resumed = true;
    bool m_disposed = false;
};
