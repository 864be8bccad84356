#pragma once

#include "platform/ui/app_wide_connections.h"

#include <QMainWindow>
#include <QSize>

#include <qcorotask.h>

class Clock;
class DesktopInputFilter;
class Navigator;

// The application's one top-level window; its navigator fills it. Closing it (its close button,
// Alt+F4, the desktop logging off or shutting down) first asks every page and form that holds
// unsaved input, as Escape and Back do (Navigator::allowsClosingWindow()); it closes once they let
// it go.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The size it opens at when the screen has room and nothing else is remembered.
    static constexpr QSize preferredSize{1280, 800};

    explicit MainWindow(Clock &clock, QWidget *parent = nullptr);

    Navigator *navigator() const { return m_navigator; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Starts the questions unless they are open already; m_mayClose is set at once when nothing
    // had to be asked. Otherwise the window closes itself once the answers let it go.
    void askBeforeClosing();
    QCoro::Task<> runCloseQuestions();

    bool m_asking = false;
    bool m_closeWhenAnswered = false;
    bool m_mayClose = false;
    // Before the navigator: its filter must see input first.
    DesktopInputFilter *m_inputFilter;
    Navigator *m_navigator;
    AppWideConnections m_appWide; // last: goes first
};
