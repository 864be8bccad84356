#pragma once

// Window and operating-system actions that screens ask for.
class SystemActions {
public:
    virtual ~SystemActions() = default;

    // Brings the application's main window to the front (after a browser sign-in).
    virtual void bringToFront() = 0;

    // Opens the operating system's settings page for the application's network access.
    // False where the platform has no such page.
    virtual bool openAppSettings() = 0;
};
