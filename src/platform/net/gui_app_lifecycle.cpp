#include "platform/net/gui_app_lifecycle.h"

#include <QGuiApplication>

GuiAppLifecycle::GuiAppLifecycle(QObject *parent)
    : AppLifecycle(parent)
{
    m_appWide.add(connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &AppLifecycle::stateChanged));
}

#include "moc_gui_app_lifecycle.cpp"
