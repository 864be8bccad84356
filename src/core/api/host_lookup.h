#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

#include <qcorotask.h>

#include <functional>

// Resolves a host name to its addresses; an empty list when the name cannot be resolved.
// The HTTP client asks one before it sends by name, so tests can stand in for the machine's
// resolver and never ask it about names that exist only in the test.
using HostLookup = std::function<QCoro::Task<QList<QHostAddress>>(QString host)>;

// The operating system's resolver.
QCoro::Task<QList<QHostAddress>> systemHostLookup(QString host);
