#include "platform/ui/leave_check.h"

#include <QList>
#include <QPointer>
#include <QWidget>

LeaveCheck::LeaveCheck(QWidget *part, Ask ask)
    : QObject(part)
    , m_ask(std::move(ask))
{
}

QCoro::Task<bool> LeaveCheck::allowsLeaving(QWidget *area)
{
    QList<QPointer<LeaveCheck>> checks;
    for (LeaveCheck *check : area->findChildren<LeaveCheck *>())
        checks.append(check);
    for (const QPointer<LeaveCheck> &check : checks) {
        // Gone with its part meanwhile (an answer closed something): nothing of it is left to keep.
        if (!check)
            continue;
        try {
            const Ask ask = check->m_ask;
            if (!co_await ask())
                co_return false;
        } catch (...) {
            co_return false;
        }
    }
    co_return true;
}

#include "moc_leave_check.cpp"
