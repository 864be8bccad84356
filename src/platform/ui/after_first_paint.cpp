#include "platform/ui/after_first_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

AfterFirstPaint::AfterFirstPaint(QWidget *scope, std::function<void()> task)
    : QObject(scope)
    , m_scope(scope)
    , m_task(std::move(task))
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched->isWidgetType()
        && (watched == m_scope || m_scope->isAncestorOf(static_cast<QWidget *>(watched)))) {
        QCoreApplication::instance()->removeEventFilter(this);
        // After this paint has reached the screen.
        QTimer::singleShot(0, this, [this] {
            const std::function<void()> task = std::move(m_task);
            deleteLater();
            task();
        });
    }
    return QObject::eventFilter(watched, event);
}

#include "moc_after_first_paint.cpp"
