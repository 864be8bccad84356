#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AppTheme;
class AuthController;
class QStackedLayout;

// Picks the first screen from the sign-in state: the loading screen until the saved sign-in
// is read, the login screen while signed out, then what follows sign-in, which signedInPage
// builds anew for each sign-in.
class AuthGate : public QWidget {
    Q_OBJECT
public:
    // Builds a fresh screen each time the state changes: the login screen while signed out, and
    // what follows sign-in.
    using ScreenFactory = std::function<QWidget *()>;

    AuthGate(AuthController &auth, ScreenFactory loginScreen, const AppTheme &theme, ScreenFactory signedInPage,
             QWidget *parent = nullptr);

private:
    enum class Page { Loading, Login, SignedIn };

    void refresh();
    QWidget *build(Page page);

    AuthController &m_auth;
    ScreenFactory m_loginScreen;
    const AppTheme &m_theme;
    ScreenFactory m_signedInPage;
    QStackedLayout *m_stack;
    QPointer<QWidget> m_current;
    Page m_page = Page::Loading;
    std::optional<QString> m_shownWarning;
};
