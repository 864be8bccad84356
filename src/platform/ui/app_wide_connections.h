#pragma once

#include <QObject>

#include <utility>
#include <vector>

// The connections an object makes to senders that outlive it: the application's own signals
// (focusChanged, applicationStateChanged), the clipboard, screens, style hints, the input method,
// network information. Qt drops a widget's connections only in ~QObject, after ~QWidget has
// deleted the children, and deleting a child can emit such a signal (a focused field gives the
// focus up): the handler would then run on an object that is no longer what it was made as.
//
// The owner keeps one as its last member, so it goes before the other members and the bases; an
// owner whose destructor body may emit such a signal calls drop() first thing in it.
class AppWideConnections {
public:
    AppWideConnections() = default;
    AppWideConnections(const AppWideConnections &) = delete;
    AppWideConnections &operator=(const AppWideConnections &) = delete;
    ~AppWideConnections() { drop(); }

    void add(QMetaObject::Connection connection) { m_connections.push_back(std::move(connection)); }

    // No handler runs after this.
    void drop()
    {
        for (const QMetaObject::Connection &connection : std::exchange(m_connections, {}))
            QObject::disconnect(connection);
    }

private:
    std::vector<QMetaObject::Connection> m_connections;
};
