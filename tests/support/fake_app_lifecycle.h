#pragma once

#include "platform/net/app_lifecycle.h"

// An application lifecycle the test drives.
class FakeAppLifecycle : public AppLifecycle {
    Q_OBJECT
public:
    using AppLifecycle::AppLifecycle;

    void setState(Qt::ApplicationState state) { Q_EMIT stateChanged(state); }
};
