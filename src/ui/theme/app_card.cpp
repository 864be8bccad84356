#include "ui/theme/app_card.h"

#include "ui/widgets/figure_stop.h"
#include "ui/widgets/label_factory.h"
#include "ui/theme/app_theme.h"

#include <QEvent>
#include <QLabel>
#include <QMoveEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

QColor shadowColor(const AppTheme &theme)
{
    QColor color = theme.colors().shadow;
    color.setAlpha(0x0A);
    return color;
}

} // namespace

AppCard::AppCard(const AppTheme &theme, QWidget *child, QMargins padding, const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
    , m_background(theme.colors().surface)
    , m_border(theme.colors().outlineVariant)
    , m_ring(theme.colors().primary)
    , m_nearShadow(shadowColor(theme), QPoint(0, 1), 2)
    , m_farShadow(shadowColor(theme), QPoint(0, 4), 12)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding);
    layout->setSpacing(kTitleGap);
    if (!title.isEmpty()) {
        QLabel *titleLabel = createLabel(title, theme, {.role = AppTheme::TitleMedium}, this);
        titleLabel->setObjectName(QStringLiteral("cardTitle"));
        layout->addWidget(titleLabel);
    }
    if (child) {
        layout->addWidget(child);
        child->installEventFilter(this);
    }
    watchParent();
}

AppCard::~AppCard()
{
    // The shadows lie outside the card's own area, which is all Qt repaints when
    // a child goes. The repaint is posted: the parent may be mid-destruction
    // itself, and then the posted call is dropped with it.
    if (m_watchedParent && isVisible()) {
        QWidget *parent = m_watchedParent;
        const QRect area = shadowRect(geometry());
        QMetaObject::invokeMethod(parent, [parent, area] { parent->update(area); }, Qt::QueuedConnection);
    }
}

QRect AppCard::shadowRect(const QRect &box) const
{
    return box.marginsAdded(m_nearShadow.extent()).united(box.marginsAdded(m_farShadow.extent()));
}

void AppCard::watchParent()
{
    if (m_watchedParent == parentWidget())
        return;
    if (m_watchedParent)
        m_watchedParent->removeEventFilter(this);
    m_watchedParent = parentWidget();
    if (m_watchedParent)
        m_watchedParent->installEventFilter(this);
}

void AppCard::updateShadowArea(const QRect &box)
{
    if (m_watchedParent)
        m_watchedParent->update(shadowRect(box));
}

bool AppCard::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentAboutToChange:
        updateShadowArea(geometry());
        break;
    case QEvent::ParentChange:
        watchParent();
        updateShadowArea(geometry());
        break;
    case QEvent::Move:
        updateShadowArea(QRect(static_cast<QMoveEvent *>(event)->oldPos(), size()));
        updateShadowArea(geometry());
        break;
    case QEvent::Show:
    case QEvent::Hide:
        updateShadowArea(geometry());
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool AppCard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedParent && event->type() == QEvent::Paint && isVisible()) {
        // The parent paints first, then its children: drawing the shadows before
        // the parent's own painting puts them under the card, where they belong.
        QPainter painter(m_watchedParent);
        m_farShadow.paint(&painter, geometry(), kCornerRadius);
        m_nearShadow.paint(&painter, geometry(), kCornerRadius);
    } else if (watched == m_child && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        clipChild();
    }
    return QWidget::eventFilter(watched, event);
}

void AppCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_border, 1));
    painter.setBrush(m_background);
    const qreal inset = 0.5;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kCornerRadius - inset,
                            kCornerRadius - inset);
    painter.end();
    // A card that is a stop of the keyboard (FigureStop) is ringed while it has the focus.
    FigureStop::paintRing(this, m_ring);
}

void AppCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateShadowArea(QRect(pos(), event->oldSize()));
    updateShadowArea(geometry());
    clipChild();
}

void AppCard::clipChild()
{
    if (!m_child)
        return;
    // Content that reaches into the rounded corners (a list without padding) is
    // cut to the card's inner shape, so it never covers the corners.
    const QRect childRect = m_child->geometry();
    // Clear of the four corner squares, the child keeps its own shape: most cards pad theirs.
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    const int corner = kCornerRadius - 1;
    const QRect across = inner.adjusted(0, corner, 0, -corner);
    const QRect down = inner.adjusted(corner, 0, -corner, 0);
    if (across.contains(childRect) || down.contains(childRect)) {
        if (!m_child->mask().isEmpty())
            m_child->clearMask();
        return;
    }
    QPainterPath shape;
    shape.addRoundedRect(QRectF(inner), corner, corner);
    const QRegion inside = QRegion(shape.toFillPolygon().toPolygon()).intersected(childRect);
    if (inside == QRegion(childRect))
        m_child->clearMask();
    else
        m_child->setMask(inside.translated(-childRect.topLeft()));
}

#include "moc_app_card.cpp"
