#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaly"));
    QApplication::setOrganizationName(QStringLiteral("Tessaly"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Tessaly"));
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
