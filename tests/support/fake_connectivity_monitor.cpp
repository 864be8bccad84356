#include "support/fake_connectivity_monitor.h"

void FakeConnectivityMonitor::report(const QList<Connection> &connections)
{
    m_current = connections;
    Q_EMIT changed(connections);
}

#include "moc_fake_connectivity_monitor.cpp"
