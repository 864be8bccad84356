#include "ui/shell/auth_gate.h"

#include "core/auth/auth_controller.h"
#include "ui/layout/loading_screen.h"
#include "platform/ui/navigator.h"

#include <QApplication>
#include <QStackedLayout>

AuthGate::AuthGate(AuthController &auth, ScreenFactory loginScreen, ScreenFactory signedInPage, const AppTheme &theme,
                   QWidget *parent)
    : QWidget(parent)
    , m_auth(auth)
    , m_loginScreen(std::move(loginScreen))
    , m_theme(theme)
    , m_signedInPage(std::move(signedInPage))
    , m_stack(new QStackedLayout(this))
{
    m_current = build(m_page);
    m_stack->addWidget(m_current);
    connect(&m_auth, &AuthController::changed, this, &AuthGate::refresh);
    m_appWide.add(connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (m_retired && !m_retired->isAncestorOf(now)) {
            m_retired->deleteLater();
            m_retired = nullptr;
        }
    }));
    refresh();
}

// Made inside the gate: a screen built apart and then placed would be styled a second time.
QWidget *AuthGate::build(Page page)
{
    switch (page) {
    case Page::Login:
        return m_loginScreen(this);
    case Page::Loading:
        return new LoadingScreen(m_theme, this);
    case Page::SignedIn:
        return m_signedInPage(this);
    }
    return nullptr;
}

void AuthGate::refresh()
{
    // Tell the user once when the credential store would not keep the sign-in, and once when the
    // server could not end a session signed out here.
    showOnce(m_auth.storageWarning(), m_shownWarning);
    showOnce(m_auth.signOutWarning(), m_shownSignOutWarning);

    Page page = Page::Loading;
    switch (m_auth.status()) {
    case AuthStatus::Unknown:
        page = Page::Loading;
        break;
    case AuthStatus::Unauthenticated:
    case AuthStatus::OtpSent:
        page = Page::Login;
        break;
    case AuthStatus::Authenticated:
        page = Page::SignedIn;
        break;
    }
    if (page == m_page)
        return;
    // Nothing left open over the shell may outlive the session it belonged to.
    if (m_page == Page::SignedIn) {
        if (Navigator *navigator = Navigator::of(this))
            navigator->clearRoutes();
    }
    // A new page each time: signing out again starts a fresh login form.
    m_page = page;
    QWidget *next = build(page);
    if (m_current)
        retire(m_current);
    m_stack->addWidget(next);
    m_stack->setCurrentWidget(next);
    m_current = next;
}

void AuthGate::showOnce(const std::optional<QString> &warning, std::optional<QString> &shown)
{
    if (warning == shown)
        return;
    shown = warning;
    if (warning)
        showSnackBar(this, *warning);
}

void AuthGate::retire(QWidget *page)
{
    QWidget *focus = window()->focusWidget();
    if (!focus || !page->isAncestorOf(focus)) {
        page->deleteLater();
        return;
    }
    // The page with the keyboard leaves the stack before the next one comes, or the stack would
    // hand the focus to the next page's first control, or to the bare page while it has none yet
    // (the store gate loading), heard unnamed. The focus waits on it, out of sight, until the next
    // page places it (the shell on its section); the page goes then, having nothing to announce.
    m_stack->removeWidget(page);
    page->hide();
    // A page that went before and still waits has had its turn: only the latest holds the focus.
    if (m_retired)
        m_retired->deleteLater();
    m_retired = page;
}

#include "moc_auth_gate.cpp"
