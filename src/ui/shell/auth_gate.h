#pragma once

#include "platform/ui/app_wide_connections.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AppTheme;
class AuthController;
class QStackedLayout;

// Picks the first screen from the sign-in state: the loading screen until the saved sign-in
// is read, the login screen while signed out, then what follows sign-in.
class AuthGate : public QWidget {
    Q_OBJECT
public:
    // Each builds a fresh screen inside the gate (its parent): the login screen each time the
    // user is signed out, the page that follows sign-in (the store gate) at each sign-in.
    using ScreenFactory = std::function<QWidget *(QWidget *parent)>;

    AuthGate(AuthController &auth, ScreenFactory loginScreen, ScreenFactory signedInPage, const AppTheme &theme,
             QWidget *parent = nullptr);

private:
    enum class Page { Loading, Login, SignedIn };

    void refresh();
    // Shows warning in a snack bar when it differs from the one shown last.
    void showOnce(const std::optional<QString> &warning, std::optional<QString> &shown);
    QWidget *build(Page page);
    // Takes the outgoing page away; one that holds the focus stays, hidden, until the focus leaves.
    void retire(QWidget *page);

    AuthController &m_auth;
    ScreenFactory m_loginScreen;
    const AppTheme &m_theme;
    ScreenFactory m_signedInPage;
    QStackedLayout *m_stack;
    QPointer<QWidget> m_current;
    Page m_page = Page::Loading;
    std::optional<QString> m_shownWarning;
    std::optional<QString> m_shownSignOutWarning;
    // The page that went with the focus, until the focus leaves it.
    QPointer<QWidget> m_retired;
    AppWideConnections m_appWide; // last: goes first
};
