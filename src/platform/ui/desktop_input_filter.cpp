#include "platform/ui/desktop_input_filter.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>

namespace {

bool takesWheelOnlyWithFocus(const QObject *object)
{
    return qobject_cast<const QComboBox *>(object) || qobject_cast<const QAbstractSpinBox *>(object);
}

bool isEnterKey(const QKeyEvent *key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    return (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Check boxes and radio buttons leave Enter to the form around them.
QAbstractButton *pressableButton(QObject *object)
{
    auto *button = qobject_cast<QAbstractButton *>(object);
    if (!button || qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
        return nullptr;
    return button;
}

// Once the layout has settled: a field that takes the focus as a form grows may not have its
// place yet.
void bringIntoView(QWidget *widget)
{
    QTimer::singleShot(0, widget, [target = QPointer<QWidget>(widget)] {
        if (!target || !target->hasFocus())
            return;
        for (QWidget *up = target->parentWidget(); up; up = up->parentWidget()) {
            auto *area = qobject_cast<QScrollArea *>(up);
            if (area && area->widget() && area->widget()->isAncestorOf(target))
                area->ensureWidgetVisible(target, 16, 16);
        }
    });
}

} // namespace

DesktopInputFilter::DesktopInputFilter(QObject *parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

DesktopInputFilter::~DesktopInputFilter()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool DesktopInputFilter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Polish:
        // A wheel would otherwise hand the focus over before the box sees it.
        if (takesWheelOnlyWithFocus(watched)) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->focusPolicy() == Qt::WheelFocus)
                widget->setFocusPolicy(Qt::StrongFocus);
        }
        // The controls inside are the Tab stops, and a focused one is scrolled into view: the
        // area itself would be a stop without a name that shows the focus nowhere.
        if (auto *area = qobject_cast<QScrollArea *>(watched))
            area->setFocusPolicy(Qt::NoFocus);
        return false;
    case QEvent::Wheel:
        if (takesWheelOnlyWithFocus(watched) && !static_cast<QWidget *>(watched)->hasFocus()) {
            // Ignored, it goes on to the parents: the scroll area around the box scrolls.
            event->ignore();
            return true;
        }
        return false;
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (watched->isWidgetType() && reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason
            && reason != Qt::ActiveWindowFocusReason)
            bringIntoView(static_cast<QWidget *>(watched));
        return false;
    }
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        QAbstractButton *button = pressableButton(watched);
        // The window's own focus widget, not the application's: a window the platform has not
        // activated (no window manager, or one that activates on click only) still gets keys,
        // and Space presses its focused button, so Enter must too.
        if (!button || !isEnterKey(key) || button->window()->focusWidget() != button || !button->isEnabled())
            return false;
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
    default:
        return false;
    }
}

#include "moc_desktop_input_filter.cpp"
