#pragma once

#include <QList>
#include <QObject>

// The machine's network connections as the operating system reports them: fast, but it only
// knows whether some interface is up, not whether the back-end answers.
class ConnectivityMonitor : public QObject {
    Q_OBJECT
public:
    enum class Connection { None, WiFi, Ethernet, Mobile, Bluetooth, Other };
    Q_ENUM(Connection)

    using QObject::QObject;

    // An empty list, or one holding only None, means no connection at all.
    virtual QList<Connection> current() const = 0;

Q_SIGNALS:
    void changed(const QList<ConnectivityMonitor::Connection> &connections);
};
