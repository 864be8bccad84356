#include "platform/net/network_information_monitor.h"

NetworkInformationMonitor::NetworkInformationMonitor(QObject *parent)
    : ConnectivityMonitor(parent)
{
}

void NetworkInformationMonitor::watch()
{
    if (m_watching)
        return;
    m_watching = true;
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadDefaultBackend();
    QNetworkInformation *information = QNetworkInformation::instance();
    if (!information)
        return;
    const auto report = [this] { Q_EMIT changed(current()); };
    m_appWide.add(connect(information, &QNetworkInformation::reachabilityChanged, this, report));
    m_appWide.add(connect(information, &QNetworkInformation::transportMediumChanged, this, report));
    if (information->reachability() == QNetworkInformation::Reachability::Disconnected)
        report();
}

QList<ConnectivityMonitor::Connection> NetworkInformationMonitor::current() const
{
    const QNetworkInformation *information = m_watching ? QNetworkInformation::instance() : nullptr;
    if (!information)
        return {Connection::Other};
    return connectionsFor(information->reachability(), information->transportMedium());
}

QList<ConnectivityMonitor::Connection>
NetworkInformationMonitor::connectionsFor(QNetworkInformation::Reachability reachability,
                                          QNetworkInformation::TransportMedium medium)
{
    using Medium = QNetworkInformation::TransportMedium;
    if (reachability == QNetworkInformation::Reachability::Disconnected)
        return {Connection::None};
    switch (medium) {
    case Medium::Ethernet:
        return {Connection::Ethernet};
    case Medium::WiFi:
        return {Connection::WiFi};
    case Medium::Cellular:
        return {Connection::Mobile};
    case Medium::Bluetooth:
        return {Connection::Bluetooth};
    case Medium::Unknown:
        break;
    }
    return {Connection::Other};
}

#include "moc_network_information_monitor.cpp"
