#pragma once

#include "platform/net/connectivity_monitor.h"

// A connectivity monitor the test drives: current() answers what was set; report() changes it
// and sends the event.
class FakeConnectivityMonitor : public ConnectivityMonitor {
    Q_OBJECT
public:
    using ConnectivityMonitor::ConnectivityMonitor;

    QList<Connection> current() const override { return m_current; }
    void setCurrent(const QList<Connection> &connections) { m_current = connections; }
    void report(const QList<Connection> &connections);

private:
    QList<Connection> m_current{Connection::WiFi};
};
