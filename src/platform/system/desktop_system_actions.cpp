#include "platform/system/desktop_system_actions.h"

#include "platform/links/link_opener.h"

#include <QApplication>
#include <QWidget>

DesktopSystemActions::DesktopSystemActions(LinkOpener &links)
    : m_links(links)
{
}

void DesktopSystemActions::bringToFront()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->windowType() != Qt::Window)
            continue;
        if (window->isMinimized())
            window->showNormal();
        window->raise();
        window->activateWindow();
        return;
    }
}

bool DesktopSystemActions::openAppSettings()
{
#ifdef Q_OS_WIN
    return m_links.open(QUrl(QStringLiteral("ms-settings:network")), LinkOpener::Mode::ExternalApplication);
#else
    return false;
#endif
}
