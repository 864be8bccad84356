/*
 * Proxy style that paints checkbox, radio and switch indicators itself and leaves other primitives
 * to the base style. pixelMetric reports the indicator sizes that Qt reserves in its layouts, and
 * the draw methods centre a box of the same size in the rectangle they are given, so both sides
 * must keep using the same constants. polish sets cursors and widget attributes once per widget,
 * and the event filter it installs keeps button cursors in step with the enabled state.
 */
#include "core/theme/app_style.h"

#include "core/theme/app_theme.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <QToolButton>

namespace {

constexpr int kCheckBoxSize = 18;
constexpr int kRadioSize = 20;
constexpr int kSwitchWidth = 52;
constexpr int kSwitchHeight = 32;
constexpr int kLabelSpacing = 8;
// Icons inside labelled buttons; icon buttons and toolbars use the theme's icon size.
constexpr int kButtonIconSize = 18;
constexpr QMargins kTooltipPadding(8, 4, 8, 4);

// A switch is a checkbox whose "variant" property says so. A null widget, which Qt may pass to a
// style, counts as a plain checkbox.
bool isSwitch(const QWidget *widget)
{
    return widget && widget->property("variant").toString() == QLatin1String("switch");
}

void updateButtonCursor(QWidget *button)
{
    if (button->isEnabled())
        button->setCursor(Qt::PointingHandCursor);
    else
        button->setCursor(Qt::ArrowCursor);
}

// Centres a box of the given size in the option's rectangle.
QRectF centred(const QRect &rect, qreal width, qreal height)
{
    // Dividing by 2.0 keeps half pixels: an 18 wide box in a 21 wide rectangle starts 1.5 from its
    // left edge. A rectangle smaller than the box gives a negative offset, and the box sticks out
    // evenly on both sides.
    return QRectF(rect.x() + (rect.width() - width) / 2.0, rect.y() + (rect.height() - height) / 2.0, width,
                  height);
}

} // namespace

// QProxyStyle takes ownership of base. The colours are copied, so a later change to the caller's
// scheme does not reach this style.
AppStyle::AppStyle(const AppColorScheme &colors, QStyle *base)
    : QProxyStyle(base)
    , m_colors(colors)
{
}

void AppStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    // The cursor is set at once because the filter only hears of later changes. Installing the
    // same filter again does not double it, so polishing a button twice is harmless.
    if (qobject_cast<QAbstractButton *>(widget)) {
        updateButtonCursor(widget);
        widget->installEventFilter(this);
    }
    if (qobject_cast<QMenu *>(widget))
        widget->setAttribute(Qt::WA_TranslucentBackground);
    // QTipLabel is private to Qt, so it can only be recognised by its class name, not by a cast.
    if (widget->inherits("QTipLabel")) {
        widget->setAttribute(Qt::WA_TranslucentBackground);
        // A style sheet pads a tooltip alike on all four sides; the label's own
        // one-pixel margin plus these give 8 beside the text and 4 above and below.
        widget->setContentsMargins(kTooltipPadding.left() - 1, kTooltipPadding.top() - 1,
                                   kTooltipPadding.right() - 1, kTooltipPadding.bottom() - 1);
    }
    // A plain QWidget subclass does not paint its style sheet background without this attribute.
    // The property is looked up here only, so it has to be set before the widget is polished.
    if (widget->property("surface").isValid())
        widget->setAttribute(Qt::WA_StyledBackground);
}

void AppStyle::unpolish(QWidget *widget)
{
    if (qobject_cast<QAbstractButton *>(widget))
        widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool AppStyle::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends EnabledChange after the state has changed, so isEnabled() already gives the new
    // value. A parent being disabled sends it to its children as well.
    if (event->type() == QEvent::EnabledChange) {
        if (auto *button = qobject_cast<QAbstractButton *>(watched))
            updateButtonCursor(button);
    }
    // The event is passed on, not swallowed, so the button still repaints and updates itself.
    return QProxyStyle::eventFilter(watched, event);
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_IndicatorWidth:
        // Switch and checkbox share this metric, so the widget decides: 52 by 32 for a switch, 18
        // by 18 otherwise.
        return isSwitch(widget) ? kSwitchWidth : kCheckBoxSize;
    case PM_IndicatorHeight:
        return isSwitch(widget) ? kSwitchHeight : kCheckBoxSize;
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return kRadioSize;
    case PM_ButtonIconSize:
        // Tool buttons show an icon alone and get the theme's size; other buttons get the smaller
        // one that fits beside a label.
        return qobject_cast<const QToolButton *>(widget) ? AppTheme::kIconSize : kButtonIconSize;
    case PM_ToolBarIconSize:
        return AppTheme::kIconSize;
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
        return kLabelSpacing;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    switch (element) {
    case PE_IndicatorCheckBox:
        if (isSwitch(widget))
            drawSwitch(option, painter);
        else
            drawCheckBox(option, painter);
        return;
    case PE_IndicatorRadioButton:
        drawRadio(option, painter);
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

// Three looks: filled with a tick, filled with a dash for the partial state, or an empty outline.
// If both state flags were set, the tick would win.
void AppStyle::drawCheckBox(const QStyleOption *option, QPainter *painter) const
{
    const bool enabled = option->state & State_Enabled;
    const bool checked = option->state & State_On;
    const bool partial = option->state & State_NoChange;
    const QRectF box = centred(option->rect, kCheckBoxSize, kCheckBoxSize);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (checked || partial) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(enabled ? m_colors.primary : m_colors.outline);
        painter->drawRoundedRect(box, 4, 4);

        QPen mark(m_colors.onPrimary, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(mark);
        painter->setBrush(Qt::NoBrush);
        // The mark's points are offsets inside the 18 pixel box, so changing kCheckBoxSize means
        // moving them as well. The dash runs from 5 to 13 at height 9, which is the exact middle.
        const QPointF o = box.topLeft();
        if (checked) {
            QPainterPath tick;
            tick.moveTo(o + QPointF(4.5, 9.5));
            tick.lineTo(o + QPointF(7.5, 12.5));
            tick.lineTo(o + QPointF(13.5, 6.0));
            painter->drawPath(tick);
        } else {
            painter->drawLine(o + QPointF(5, 9), o + QPointF(13, 9));
        }
    } else {
        const qreal border = 1.5;
        // A pen is centred on its path, so the path moves in by half the border, 0.75, to keep the
        // stroke within the 18 pixel box. The radius shrinks by the same amount to 3.25, which
        // leaves the outer corner at 4, like the filled box.
        painter->setPen(QPen(m_colors.outline, border));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(box.adjusted(border / 2, border / 2, -border / 2, -border / 2), 4 - border / 2,
                                 4 - border / 2);
    }
    painter->restore();
}

void AppStyle::drawRadio(const QStyleOption *option, QPainter *painter) const
{
    const bool enabled = option->state & State_Enabled;
    const bool selected = option->state & State_On;
    // Disabled is tested first, so a disabled radio looks the same grey whether selected or not
    // and only the dot tells them apart.
    const QColor color = !enabled ? m_colors.outline : selected ? m_colors.primary : m_colors.faint;
    const QRectF box = centred(option->rect, kRadioSize, kRadioSize);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(color, 2));
    painter->setBrush(Qt::NoBrush);
    // The inset of 2 gives a ring 16 across; with half of the 2 pixel pen outside it, that is 18
    // of the 20 available. The dot of radius 5 leaves a gap of 2 to the ring's inner edge at 7.
    painter->drawEllipse(box.adjusted(2, 2, -2, -2));
    if (selected) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
        painter->drawEllipse(box.center(), 5, 5);
    }
    painter->restore();
}

void AppStyle::drawSwitch(const QStyleOption *option, QPainter *painter) const
{
    const bool enabled = option->state & State_Enabled;
    const bool on = option->state & State_On;
    const QColor track = !enabled ? m_colors.outlineVariant : on ? m_colors.primary : m_colors.outline;
    const QRectF box = centred(option->rect, kSwitchWidth, kSwitchHeight);
    const qreal radius = kSwitchHeight / 2.0;
    // The thumb grows and slides to the end when the switch is on.
    const qreal thumbRadius = on ? 12 : 8;
    // The centre stays one track radius, 16, from the end it rests at, so it travels 20 pixels,
    // from 16 to 36. The large thumb then has 4 pixels of track around it and the small one 8.
    // QRectF::right() is the true edge, without the one-pixel offset of QRect.
    const QPointF thumbCentre(on ? box.right() - radius : box.left() + radius, box.center().y());

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(track);
    painter->drawRoundedRect(box, radius, radius);
    painter->setBrush(m_colors.surface);
    painter->drawEllipse(thumbCentre, thumbRadius, thumbRadius);
    painter->restore();
}

#include "moc_app_style.cpp"
