#include "platform/auth/system_browser_sign_in.h"

#include "platform/auth/loopback_redirect_listener.h"
#include "platform/links/link_opener.h"
#include "platform/system/system_actions.h"

#include <QCoroSignal>

#include <memory>

SystemBrowserSignIn::SystemBrowserSignIn(LinkOpener &links, SystemActions &system, Clock &clock)
    : m_links(links)
    , m_system(system)
    , m_clock(clock)
{
}

QCoro::Task<QUrl> SystemBrowserSignIn::authenticate(QUrl url, QUrl callback, QString state)
{
    // Services outlive the sign-in screen; copy what is needed before suspending.
    SystemActions &system = m_system;
    const QByteArray callbackPath = callback.path(QUrl::FullyEncoded).toLatin1();
    const QByteArray path = callbackPath.isEmpty() ? QByteArrayLiteral("/") : callbackPath;
    std::unique_ptr<LoopbackRedirectListener, void (*)(LoopbackRedirectListener *)> listener(
        new LoopbackRedirectListener(m_clock, path, state), [](LoopbackRedirectListener *l) { l->deleteLater(); });

    if (!listener->listen(static_cast<quint16>(callback.port())))
        throw BrowserSignInError(QStringLiteral("Could not listen on port %1.").arg(callback.port()));
    listener->startTimeout(waitMs);
    if (!m_links.open(url, LinkOpener::Mode::PlatformDefault))
        throw BrowserSignInError(QStringLiteral("Could not open the browser."));

    co_await qCoro(listener.get(), &LoopbackRedirectListener::finished);

    const auto target = listener->requestTarget();
    if (!target)
        throw BrowserSignInError(QStringLiteral("The sign-in was cancelled."));
    system.bringToFront();

    QUrl redirected = callback;
    redirected.setPath(QString());
    redirected.setQuery(QString());
    co_return QUrl::fromEncoded(redirected.toEncoded() + *target);
}
