#include "platform/links/desktop_link_opener.h"

#include <QDesktopServices>

bool DesktopLinkOpener::open(const QUrl &url, Mode)
{
    return QDesktopServices::openUrl(url);
}
