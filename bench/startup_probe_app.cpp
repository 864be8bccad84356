// The app's own start-up, reporting its first paint (the loading screen) and then the sign-in
// screen painted.

#include "first_paint_probe.h"

#include "app_main.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    FirstPaintProbe probe({
        [](const QWidget *) { return true; },
        [](const QWidget *widget) {
            for (const QWidget *w = widget; w; w = w->parentWidget()) {
                if (w->inherits("LoginScreen"))
                    return true;
            }
            return false;
        },
    });
    return runTessaly(app);
}
