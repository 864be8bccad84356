#pragma once

#include "platform/links/link_opener.h"

// On the desktop both modes open the link in its external default application.
class DesktopLinkOpener : public LinkOpener {
public:
    bool open(const QUrl &url, Mode mode) override;
};
