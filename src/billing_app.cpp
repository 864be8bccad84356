/*
 * Assembles the application window from its services and steers the start-up. The constructor puts
 * the version gate around the sign-in gate, which is given a factory for the organization gate,
 * which in turn builds the shell. Painting drives the rest: the window's first paint starts the
 * token read, the sign-in state that follows settles the gate's screen, and that screen's paint
 * emits firstScreenPainted. A one-second timer stands in where no paint comes. startApplication
 * runs ahead of all this and turns a failure into a message and exit code 1.
 */
#include "billing_app.h"

#include "build_settings.h"
#include "ui/shell/app_version_gate.h"
#include "core/app_version/app_version_repository.h"
#include "core/billing/billing_draft_store.h"
#include "core/organization/organization_controller.h"
#include "ui/shell/auth_gate.h"
#include "ui/shell/auth_scope.h"
#include "ui/shell/offline_barrier.h"
#include "ui/shell/offline_overlay.h"
#include "ui/layout/app_shell.h"
#include "ui/shell/organization_gate.h"
#include "ui/shell/store_session_host.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/first_use_warm_up.h"
#include "features/app_version/app_version_pages.h"
#include "features/auth/auth_pages.h"
#include "features/marketing/marketing_pages.h"
#include "features/organization/organization_pages.h"
#include "features/search/search_pages.h"
#include "features/shell/shell_pages.h"
#include "platform/errors/app_error.h"
#include "platform/storage/preferences_store.h"
#include "platform/ui/after_first_paint.h"
#include "platform/ui/navigator.h"
#include "platform/ui/window_placement.h"

#include <QTimer>

// Members are initialised in the order the header declares them: m_google reads m_services, and
// m_auth needs both, so that order matters. Destruction runs backwards, so the window and its
// widgets go while the m_auth they were given still exists. The screen factories capture theme by
// reference, so it must outlive this object. The parameter services is moved from; the body has to
// read m_services.
BillingApp::BillingApp(BillingAppServices services, const AppTheme &theme)
    : m_services(std::move(services))
    , m_google(m_services.browserSignIn)
    , m_auth(AuthRepository(ApiClient(m_services.makeHttpClient(), m_services.baseUrl)), m_services.secureStore, &m_google)
    , m_window(m_services.clock)
{
    const AnalyticsBootstrap analytics = m_services.analytics;
    m_auth.setSignedInHook([analytics] { analytics.logSignUp(); });
    // The bill a fault interrupts is in its draft: in the store the user was in, under the user.
    PreferencesStore &preferences = m_services.preferences;
    // With no remembered store there is no draft to look for and the answer is false; the && keeps
    // *storeId from being read while empty.
    m_auth.setKeptDraftCheck([&preferences](const AuthController &auth) {
        const std::optional<QString> storeId = preferences.get(OrganizationController::lastActiveIdKey);
        return storeId && BillingDraftStore(preferences, *storeId).draftCount(auth) > 0;
    });

    m_window.setWindowTitle(QStringLiteral("Tessaly"));
    (new WindowPlacement(m_window, m_services.preferences, MainWindow::preferredSize))->restore();
    Navigator *navigator = m_window.navigator();
    navigator->setRouteStyle(theme.routeStyle());
    navigator->setSnackBarStyle(theme.snackBarStyle());

    // The gates live in core and know no feature screen: the root hands them their screens.
    const auto loginScreen = [this, &theme](QWidget *parent) {
        const LoginBuildTexts texts{BuildSettings::emailPlaceholder(), BuildSettings::footerTagline(),
                                    BuildSettings::buildRevision()};
        return makeLoginScreen(m_auth, m_services.system, m_services.clock, theme, texts, parent);
    };
    const auto organizationGate = [this, &theme](QWidget *parent) { return makeOrganizationGate(theme, parent); };
    auto *authGate = new AuthGate(m_auth, loginScreen, organizationGate, theme);
    LinkOpener &links = m_services.links;
    const auto updateScreen = [&links, &theme](std::optional<LatestAppVersion> latest) {
        // A refusal that comes before the first frame is painted finds the text faces too.
        AppFonts::registerTextFaces();
        return makeAppUpdateRequiredScreen(std::move(latest), links, theme);
    };
    const AppVersionRepository versions(ApiClient(m_services.makeHttpClient(), m_services.baseUrl));
    navigator->setHome(new AppVersionGate(authGate, updateScreen, theme, versions));
    // Every route lies below the scope, so any screen finds the controller.
    m_window.setCentralWidget(new AuthScope(m_auth, m_window.takeCentralWidget()));

    new OfflineOverlay(*navigator->topLayer(), m_services.connectivity, m_services.lifecycle, m_services.clock, theme,
                       m_services.makeHttpClient, m_services.baseUrl);

    // The first frame shows the version gate's loading screen; the tokens are read once it has
    // been painted, as the keyring can take its time to answer.
    new AfterFirstPaint(&m_window, [this] {
        m_windowPainted = true;
        askForTokens();
    });
    // A window that is never painted (started minimised, a screen that is off) still signs in.
    QTimer::singleShot(1000, this, [this] {
        // Does nothing when the paint has already asked. With a paint at 200 ms and the sign-in
        // state known at 1500 ms, the timer finds m_windowPainted true at 1000 ms and reports
        // nothing; the gate's own paint does so later. With no paint at all, the signal goes out
        // from here.
        askForTokens();
        if (!m_windowPainted)
            reportFirstScreen();
    });
    connect(&m_auth, &AuthController::changed, this, [this, authGate] { watchFirstScreen(authGate); });
}

void BillingApp::watchFirstScreen(QWidget *authGate)
{
    // Runs on every change of the controller, so the first known state arms the watch and later
    // ones are dropped. While the state is Unknown, a paint would be that of a loading screen,
    // which must not count.
    if (m_firstScreenWatched || m_auth.status() == AuthStatus::Unknown)
        return;
    m_firstScreenWatched = true;
    new AfterFirstPaint(authGate, [this] { reportFirstScreen(); });
}

void BillingApp::reportFirstScreen()
{
    if (m_firstScreenReported)
        return;
    // Set before the signal goes out, so a slot that leads back here cannot emit it twice. Both
    // the timer and the gate's paint can arrive here.
    m_firstScreenReported = true;
    Q_EMIT firstScreenPainted();
}

void BillingApp::askForTokens()
{
    if (m_tokensAsked)
        return;
    // The task is dropped on purpose: a QCoro coroutine runs on without its handle, and the
    // outcome is picked up through the controller's changed signal.
    m_tokensAsked = true;
    (void)m_auth.bootstrap();
}

QWidget *BillingApp::makeOrganizationGate(const AppTheme &theme, QWidget *parent)
{
    OrganizationGatePages pages{
        [&theme](OrganizationController &controller) {
            return makeCreateShopScreen(controller, theme);
        },
        [&theme](OrganizationController &controller) { return makeStorePickerScreen(controller, theme); },
        [this, &theme](OrganizationController &controller) { return makeShell(controller, theme); },
    };
    return new OrganizationGate(
        m_auth,
        OrganizationGateServices{m_services.preferences, m_services.analytics, m_services.makeHttpClient,
                                 m_services.baseUrl},
        std::move(pages), theme, parent);
}

QWidget *BillingApp::makeShell(OrganizationController &controller, const AppTheme &theme)
{
    auto *host = new StoreSessionHost(StoreSession::Services{
        m_auth, controller, m_services.clock, m_services.preferences, m_services.fileDialogs, m_services.printService,
        m_services.links, m_services.makeHttpClient, m_services.baseUrl});
    // The host outlives the shell and every callback the shell holds.
    const StoreSession *session = &host->session();
    // These callbacks run after this method has returned, so they copy the session pointer instead
    // of capturing locals by reference.
    AppShellServices services{
        m_services.clock,
        [session](NavSection section, NavigateCallback onNavigate) {
            return makeSectionRouter(section, *session, std::move(onNavigate));
        },
        [session](QWidget *context) { openGlobalSearch(context, *session, appSearchHitOpeners(*session)); },
        [session](QPointer<QWidget> shell) { (void)maybeShowMarketingBanner(shell, *session); },
        [](const QWidget *context) { (void)openCreateShopScreen(context); },
    };
    auto *shell = new AppShell(controller, std::move(services), theme);
    // What the first form of the session would pay once, paid while the shop looks at the shell.
    if (!m_warmUpStarted) {
        m_warmUpStarted = true;
        new AfterFirstPaint(shell, [shell] { FirstUseWarmUp::runAtIdle(shell); });
    }
    host->setContent(shell);
    return host;
}

QCoro::Task<> startApplication(AnalyticsBootstrap analytics, std::function<void()> showRoot,
                               std::function<void(QString)> showError, std::function<void(int)> quit)
{
    // The handlers only record the text. The message is shown after they are left, so one path
    // serves all three and the exception is done with before showError runs.
    QString failure;
    try {
        co_await analytics.bootstrap();
        // Inside the try, so an exception while the window is being built is reported just like
        // one from the analytics.
        showRoot();
        co_return;
    } catch (const AppError &e) {
        failure = e.message();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("An unexpected error occurred.");
    }
    showError(failure);
    quit(1);
}

#include "moc_billing_app.cpp"
