#pragma once

#include "platform/net/connectivity_monitor.h"
#include "platform/ui/app_wide_connections.h"

#include <QNetworkInformation>

// The connectivity monitor over the platform's QNetworkInformation backend. Until watch() has
// loaded it, where none can be loaded, or where it cannot tell, the machine counts as connected,
// so that the back-end's answer decides.
class NetworkInformationMonitor : public ConnectivityMonitor {
    Q_OBJECT
public:
    explicit NetworkInformationMonitor(QObject *parent = nullptr);

    // Loads the backend (its libraries are many, so not before the first screen) and follows it.
    // Reports a change at once when it finds no connection, the one answer that differs from
    // what the monitor has said until then. Idempotent.
    void watch();

    QList<Connection> current() const override;

    static QList<Connection> connectionsFor(QNetworkInformation::Reachability reachability,
                                            QNetworkInformation::TransportMedium medium);

private:
    AppWideConnections m_appWide;
    bool m_watching = false;
};
