#pragma once

#include "platform/auth/browser_sign_in.h"

class Clock;
class LinkOpener;
class SystemActions;

// Opens the page with the platform's default handler and waits up to 300 s on the loopback
// callback port; brings the window back to the front once the browser has come back.
class SystemBrowserSignIn : public BrowserSignIn {
public:
    static constexpr int waitMs = 300 * 1000;

    SystemBrowserSignIn(LinkOpener &links, SystemActions &system, Clock &clock);

    QCoro::Task<QUrl> authenticate(QUrl url, QUrl callback, QString state) override;

private:
    LinkOpener &m_links;
    SystemActions &m_system;
    Clock &m_clock;
};
