#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AppTheme;
class AuthController;
class Clock;
class QStackedLayout;
class SystemActions;

// Picks the first screen from the sign-in state: the loading screen until the saved sign-in
// is read, the login screen while signed out, then what follows sign-in, which signedInPage
// builds anew for each sign-in.
class AuthGate : public QWidget {
    Q_OBJECT
public:
    AuthGate(AuthController &auth, SystemActions &system, Clock &clock, const AppTheme &theme,
             std::function<QWidget *()> signedInPage, QWidget *parent = nullptr);

private:
    enum class Page { Loading, Login, SignedIn };

    void refresh();
    QWidget *build(Page page);

    AuthController &m_auth;
    SystemActions &m_system;
    Clock &m_clock;
    const AppTheme &m_theme;
    std::function<QWidget *()> m_signedInPage;
    QStackedLayout *m_stack;
    QPointer<QWidget> m_current;
    Page m_page = Page::Loading;
    std::optional<QString> m_shownWarning;
};
