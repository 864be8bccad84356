#include "platform/ui/main_window.h"

#include "platform/ui/desktop_input_filter.h"
#include "platform/ui/navigator.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QSessionManager>

MainWindow::MainWindow(Clock &clock, QWidget *parent)
    : QMainWindow(parent)
    , m_inputFilter(new DesktopInputFilter(this))
    , m_navigator(new Navigator(clock, this))
{
    setCentralWidget(m_navigator);
    resize(preferredSize);
#ifndef QT_NO_SESSIONMANAGER
    // The desktop logging off or shutting down closes no window: what closing would ask is asked
    // here, and the session waits (is cancelled) while a question is open.
    m_appWide.add(connect(
        qGuiApp, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager &manager) {
            if (!isVisible())
                return;
            askBeforeClosing();
            if (m_mayClose)
                m_mayClose = false;
            else if (manager.allowsInteraction())
                manager.cancel();
        },
        Qt::DirectConnection));
#endif
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_mayClose)
        askBeforeClosing();
    if (!m_mayClose) {
        event->ignore();
        return;
    }
    m_mayClose = false;
    QMainWindow::closeEvent(event);
}

void MainWindow::askBeforeClosing()
{
    if (m_asking)
        return;
    m_asking = true;
    m_closeWhenAnswered = false;
    (void)runCloseQuestions();
    // Still asking: the answer comes later, and closes the window itself.
    m_closeWhenAnswered = m_asking;
}

QCoro::Task<> MainWindow::runCloseQuestions()
{
    QPointer<MainWindow> guard(this);
    bool allowed = false;
    try {
        allowed = co_await m_navigator->allowsClosingWindow();
    } catch (...) {
        // A question that could not be asked keeps the window, and what it holds.
    }
    if (!guard)
        co_return;
    m_asking = false;
    if (!allowed)
        co_return;
    m_mayClose = true;
    // Not from inside a close being answered: a close asked for there is dropped.
    if (m_closeWhenAnswered)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

#include "moc_main_window.cpp"
