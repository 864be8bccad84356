#pragma once

#include "platform/system/system_actions.h"

class RecordingSystemActions : public SystemActions {
public:
    void bringToFront() override { ++broughtToFront; }
    bool openAppSettings() override
    {
        ++settingsOpened;
        return hasSettingsPage;
    }

    int broughtToFront = 0;
    int settingsOpened = 0;
    bool hasSettingsPage = true;
};
