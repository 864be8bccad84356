#pragma once

#include "platform/net/connectivity_monitor.h"
#include "platform/ui/app_wide_connections.h"

#include <QNetworkInformation>

// The connectivity monitor over the platform's QNetworkInformation backend. Where no backend
// can be loaded, or it cannot tell, the machine counts as connected, so that the back-end's
// answer decides.
class NetworkInformationMonitor : public ConnectivityMonitor {
    Q_OBJECT
public:
    explicit NetworkInformationMonitor(QObject *parent = nullptr);

    QList<Connection> current() const override;

    static QList<Connection> connectionsFor(QNetworkInformation::Reachability reachability,
                                            QNetworkInformation::TransportMedium medium);

private:
    AppWideConnections m_appWide;
};
