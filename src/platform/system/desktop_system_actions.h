#pragma once

#include "platform/system/system_actions.h"

class LinkOpener;

class DesktopSystemActions : public SystemActions {
public:
    explicit DesktopSystemActions(LinkOpener &links);

    void bringToFront() override;
    bool openAppSettings() override;

private:
    LinkOpener &m_links;
};
