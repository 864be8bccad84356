#pragma once

#include <QObject>

// Changes of the application's lifecycle state. Qt::ApplicationActive is the resumed state:
// a window of the application is visible and holds the input focus; every other state (the
// focus lost, the window hidden or minimised, the application suspended) is not.
class AppLifecycle : public QObject {
    Q_OBJECT

Q_SIGNALS:
    void stateChanged(Qt::ApplicationState state);

protected:
    explicit AppLifecycle(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
};
