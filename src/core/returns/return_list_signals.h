#pragma once

#include <QObject>

// The signal of the return list controllers, which are templates and cannot declare one.
class ReturnListSignals : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
};
