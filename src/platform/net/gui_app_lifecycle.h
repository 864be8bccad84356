#pragma once

#include "platform/net/app_lifecycle.h"
#include "platform/ui/app_wide_connections.h"

// The lifecycle of this QGuiApplication, as applicationStateChanged reports it.
class GuiAppLifecycle : public AppLifecycle {
    Q_OBJECT
public:
    explicit GuiAppLifecycle(QObject *parent = nullptr);

private:
    AppWideConnections m_appWide;
};
