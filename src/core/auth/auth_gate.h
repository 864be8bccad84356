#pragma once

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
    // Builds a fresh login screen each time the user is signed out.
    using ScreenFactory = std::function<QWidget *()>;

    AuthGate(AuthController &auth, ScreenFactory loginScreen, const AppTheme &theme, QWidget *parent = nullptr);

private:
    enum class Page { Loading, Login, SignedIn };

    void refresh();
    QWidget *build(Page page);

    AuthController &m_auth;
    ScreenFactory m_loginScreen;
    const AppTheme &m_theme;
    QStackedLayout *m_stack;
    QPointer<QWidget> m_current;
    Page m_page = Page::Loading;
    std::optional<QString> m_shownWarning;
};
