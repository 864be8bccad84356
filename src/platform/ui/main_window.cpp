#include "platform/ui/main_window.h"

#include "platform/ui/navigator.h"

MainWindow::MainWindow(Clock &clock, QWidget *parent)
    : QMainWindow(parent)
    , m_navigator(new Navigator(clock, this))
{
    setCentralWidget(m_navigator);
    resize(1280, 800);
}

#include "moc_main_window.cpp"
