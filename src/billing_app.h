#pragma once

#include "core/analytics/analytics_bootstrap.h"
#include "core/api/http_client.h"
#include "core/auth/auth_controller.h"
#include "core/auth/google_auth_service.h"
#include "platform/ui/main_window.h"

#include <QObject>

#include <functional>
#include <memory>

class AppLifecycle;
class AppTheme;
class BrowserSignIn;
class Clock;
class ConnectivityMonitor;
class FileDialogs;
class LinkOpener;
class OrganizationController;
class PdfPrintService;
class PreferencesStore;
class SecureStore;
class SystemActions;

// What the application stands on: the platform's services, and where the back-end is.
struct BillingAppServices {
    SecureStore &secureStore;
    PreferencesStore &preferences;
    LinkOpener &links;
    SystemActions &system;
    BrowserSignIn &browserSignIn;
    ConnectivityMonitor &connectivity;
    AppLifecycle &lifecycle;
    Clock &clock;
    PdfPrintService &printService;
    FileDialogs &fileDialogs;
    AnalyticsBootstrap analytics;
    std::function<std::shared_ptr<HttpClient>()> makeHttpClient;
    QString baseUrl;
};

// The root: the one sign-in controller of the process, and the window with the gate chain
// (version gate, sign-in gate, store gate) and the offline barrier above every route. The root
// hands the gates their screens.
class BillingApp : public QObject {
    Q_OBJECT
public:
    BillingApp(BillingAppServices services, const AppTheme &theme);

    MainWindow &window() { return m_window; }
    AuthController &authController() { return m_auth; }

Q_SIGNALS:
    // Once, when the first screen past the loading screens (the sign-in screen, or what follows a
    // saved sign-in) has been painted; a window not painted within a second has it then. What no
    // first screen needs waits for it.
    void firstScreenPainted();

private:
    QWidget *makeOrganizationGate(const AppTheme &theme, QWidget *parent);
    QWidget *makeShell(OrganizationController &controller, const AppTheme &theme);
    // Reads the stored sign-in, once.
    void askForTokens();
    // Once the sign-in state is known, the gate's screen is the first screen.
    void watchFirstScreen(QWidget *authGate);
    void reportFirstScreen();

    BillingAppServices m_services;
    GoogleAuthService m_google;
    AuthController m_auth;
    MainWindow m_window;
    bool m_tokensAsked = false;
    bool m_windowPainted = false;
    bool m_firstScreenWatched = false;
    bool m_firstScreenReported = false;
    // The warm-up pays once per process; later shells find its work done.
    bool m_warmUpStarted = false;
};

// Lets analytics announce the start, then shows the root. A failure never leaves a process
// without a window: its text goes to showError, then quit(1) ends the application. Both are
// called from the task, which may run before the event loop does.
QCoro::Task<> startApplication(AnalyticsBootstrap analytics, std::function<void()> showRoot,
                               std::function<void(QString)> showError, std::function<void(int)> quit);
