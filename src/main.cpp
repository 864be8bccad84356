#include "core/layout/loading_screen.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "platform/time/clock.h"
#include "platform/ui/main_window.h"
#include "platform/ui/navigator.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaly"));
    QApplication::setOrganizationName(QStringLiteral("Tessaly"));

    AppFonts::registerAll();
    const AppTheme theme = AppTheme::light();
    theme.apply(app);

    MainWindow window(Clock::system());
    window.setWindowTitle(QStringLiteral("Tessaly"));
    window.navigator()->setRouteStyle(theme.routeStyle());
    window.navigator()->setSnackBarStyle(theme.snackBarStyle());
    window.navigator()->setHome(new LoadingScreen(theme));
    window.show();
    return app.exec();
}
