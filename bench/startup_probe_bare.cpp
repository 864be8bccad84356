// A bare QMainWindow, the start-up peer of the app: shows it and reports its first paint.

#include "first_paint_probe.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    FirstPaintProbe probe({[](const QWidget *) { return true; }});
    QMainWindow window;
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
