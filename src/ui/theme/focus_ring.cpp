#include "ui/theme/focus_ring.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>

namespace {

constexpr int kReach = FocusRing::kGap + FocusRing::kWidth;

// A scroll area's viewport clips its content: a ring must not spill over it.
bool isViewport(const QWidget *widget)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(widget->parentWidget());
    return area && area->viewport() == widget;
}

} // namespace

FocusRing::FocusRing(const QColor &color)
    : m_color(color)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusRing::attach(QWidget *target, int cornerRadius)
{
    if (m_target != target) {
        unwatch();
        if (m_target)
            disconnect(m_target, &QObject::destroyed, this, &FocusRing::detach);
        m_target = target;
        connect(target, &QObject::destroyed, this, &FocusRing::detach);
    }
    m_cornerRadius = cornerRadius;
    relocate();
}

void FocusRing::detach()
{
    unwatch();
    if (m_target)
        disconnect(m_target, &QObject::destroyed, this, &FocusRing::detach);
    m_target = nullptr;
    hide();
}

void FocusRing::unwatch()
{
    for (const QPointer<QWidget> &widget : std::as_const(m_watched)) {
        if (widget)
            widget->removeEventFilter(this);
    }
    m_watched.clear();
}

void FocusRing::relocate()
{
    if (!m_target || !m_target->isVisible() || !m_target->parentWidget()) {
        hide();
        return;
    }
    const QRect ring = m_target->rect().adjusted(-kReach, -kReach, kReach, kReach);
    // The nearest ancestor the whole ring fits in; a viewport or the window at the latest.
    QWidget *host = m_target->parentWidget();
    QList<QWidget *> chain{m_target};
    while (!host->isWindow() && !isViewport(host)
           && !host->rect().contains(QRect(m_target->mapTo(host, ring.topLeft()), ring.size()))) {
        chain.append(host);
        host = host->parentWidget();
    }
    // Rewired only when the chain changes: filters installed while one of these widgets
    // is delivering an event would disturb the other filters it runs.
    QList<QPointer<QWidget>> watched(chain.cbegin(), chain.cend());
    if (watched != m_watched) {
        unwatch();
        for (QWidget *widget : chain)
            widget->installEventFilter(this);
        m_watched = watched;
    }
    if (parentWidget() != host)
        setParent(host);
    setGeometry(QRect(m_target->mapTo(host, ring.topLeft()), ring.size()));
    raise();
    show();
    update();
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::ParentChange:
        relocate();
        break;
    case QEvent::Hide:
        if (watched == m_target)
            hide();
        else
            relocate();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_color, kWidth));
    painter.setBrush(Qt::NoBrush);
    const qreal inset = kWidth / 2.0;
    const qreal radius = m_cornerRadius + kGap + inset;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius, radius);
}

#include "moc_focus_ring.cpp"
