#pragma once

#include <QMainWindow>

class Clock;
class Navigator;

// The application's one top-level window; its navigator fills it.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Clock &clock, QWidget *parent = nullptr);

    Navigator *navigator() const { return m_navigator; }

private:
    Navigator *m_navigator;
};
