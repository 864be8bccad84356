#pragma once

#include "platform/ui/snack_bar_options.h"
#include "platform/ui/snack_bar_style.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class Clock;
class ClockTimer;
class QLabel;
class QPushButton;

// The transient message floating above the bottom edge of the navigator. There is one bar;
// presenting a message replaces whatever it showed. A screen reader finds it in the tree as a
// notification named by its message, announced as it appears.
class SnackBar : public QWidget {
    Q_OBJECT
public:
    SnackBar(Clock &clock, QWidget *parent);

    // Shows text for options.durationMs. An action is tied to context: once context is gone the
    // bar hides and the action can no longer run.
    void present(const QString &text, SnackBarOptions options, const QObject *context);
    void dismiss();

    void setStyle(const SnackBarStyle &style);

    QString text() const;
    QString actionLabel() const;
    QPushButton *actionButton() const { return m_action; }

    // Places the bar at the bottom of its parent while it shows.
    void reposition();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void runAction();
    void applyStyle();
    void place();

    SnackBarStyle m_style;
    QLabel *m_label;
    QPushButton *m_action;
    ClockTimer *m_timer;
    std::function<void()> m_onAction;
    QMetaObject::Connection m_contextConnection;
};
