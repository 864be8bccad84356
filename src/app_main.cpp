#include "app_main.h"

#include "billing_app.h"
#include "core/analytics/ga4_measurement_protocol_client.h"
#include "core/api/resilient_client_io.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "platform/auth/system_browser_sign_in.h"
#include "platform/files/native_file_dialogs.h"
#include "platform/links/desktop_link_opener.h"
#include "platform/logging/log_file.h"
#include "platform/net/gui_app_lifecycle.h"
#include "platform/net/network_information_monitor.h"
#include "platform/printing/plugin_print_service.h"
#include "platform/storage/plugin_secure_store.h"
#include "platform/storage/settings_preferences_store.h"
#include "platform/storage/tracked_secure_store.h"
#include "platform/system/desktop_system_actions.h"
#include "platform/system/heap_tuning.h"
#include "platform/ui/after_first_paint.h"
#include "platform/time/clock.h"

#include "build_settings.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <memory>

int runTessaly(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("Tessaly"));
    QApplication::setOrganizationName(QStringLiteral("Tessaly"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tessaly"));
    // First, so that it outlives everything that could log; opened by the first line only.
    LogFile log(LogFile::defaultPath());
    log.install();
    keepLargeBlocksInHeap();

    const AppTheme theme = AppTheme::light();
    theme.apply(app);

    Clock &clock = Clock::system();
    SettingsPreferencesStore preferences;
    // The keyring's client loads on the first call that needs it: not at all for a signed-out start.
    PluginSecureStore keyring;
    TrackedSecureStore secureStore(keyring, preferences);
    DesktopLinkOpener links;
    DesktopSystemActions system(links);
    SystemBrowserSignIn browserSignIn(links, system, clock);
    NetworkInformationMonitor connectivity;
    GuiAppLifecycle lifecycle;
    PluginPrintService printService;
    NativeFileDialogs fileDialogs(preferences);
    const AnalyticsBootstrap analytics{Ga4MeasurementProtocolClient(preferences, clock)};

    std::unique_ptr<BillingApp> root;
    const auto showRoot = [&] {
        root = std::make_unique<BillingApp>(
            BillingAppServices{secureStore, preferences, links, system, browserSignIn, connectivity, lifecycle, clock, printService, fileDialogs, analytics,
                               [] { return createResilientClient(); }, BuildSettings::apiBaseUrl()},
            theme);
        root->window().show();
        // The first frame is a loading screen, which draws no text: the text faces come once it is
        // painted, before any screen with text is built (icon faces come with the first icon
        // drawn). A window that is never painted still gets them.
        new AfterFirstPaint(&root->window(), [] { AppFonts::registerTextFaces(); });
        QTimer::singleShot(1000, &root->window(), [] { AppFonts::registerTextFaces(); });
        // The network backend's libraries are many: not before the first screen is painted.
        QObject::connect(root.get(), &BillingApp::firstScreenPainted, &root->window(),
                         [&connectivity] { connectivity.watch(); });
        // Where no window manager hands a new window the keyboard, keys would reach a window
        // that shows no focus and whose controls never learn they have it.
        root->window().activateWindow();
    };
    const auto showError = [](QString message) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Tessaly"),
                        QStringLiteral("Tessaly could not start.\n\n") + message);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
    // Queued: exit() does nothing before exec() has started the loop.
    const auto quit = [&app](int code) {
        QMetaObject::invokeMethod(&app, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
    };
    auto startUp = startApplication(analytics, showRoot, showError, quit);
    return app.exec();
}
