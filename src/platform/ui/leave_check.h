#pragma once

#include <QObject>

#include <qcorotask.h>

#include <functional>

class QWidget;

// What a part of a route that holds unsaved work answers before the user closes that route (Escape,
// Back, a tap on the scrim, a sheet dragged away): whether the route may go, asking first when it
// must. Made as a child of that part, it is found wherever the part stands in the route; a route
// closed with its result (a save) or cleared (sign-out) asks nothing.
class LeaveCheck : public QObject {
    Q_OBJECT
public:
    // True lets the route go; a check with nothing to keep answers true without suspending, so
    // the route closes in the same turn.
    using Ask = std::function<QCoro::Task<bool>()>;

    LeaveCheck(QWidget *part, Ask ask);

    // Whether every check inside area (a route, or a page within one) lets it go. A check that
    // fails to ask keeps the area, and what it holds.
    static QCoro::Task<bool> allowsLeaving(QWidget *area);

private:
    Ask m_ask;
};
