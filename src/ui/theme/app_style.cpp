#include "ui/theme/app_style.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/elevation_effect.h"
#include "ui/theme/focus_ring.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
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
constexpr QMargins kTooltipMargins(8, 4, 8, 4);
// Corner radii of the style sheet's buttons, which the shadow and the focus ring follow.
constexpr int kButtonRadius = 8;
constexpr int kChipRadius = 16;
constexpr int kSegmentRadius = 22;
constexpr int kCheckRadius = 4;
constexpr int kListRowRadius = 8;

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
QRectF centredIndicator(const QRect &rect, qreal width, qreal height)
{
    return QRectF(rect.x() + (rect.width() - width) / 2.0, rect.y() + (rect.height() - height) / 2.0, width,
                  height);
}

QString variantOf(const QWidget *widget)
{
    return widget->property("variant").toString();
}

// Filled buttons: the plain QPushButton of the style sheet. A button with a style
// sheet of its own draws a look of its own (the snack bar's action, a provider's button).
bool isFilledButton(const QWidget *widget)
{
    return qobject_cast<const QPushButton *>(widget) && variantOf(widget).isEmpty()
        && widget->styleSheet().isEmpty();
}

int cornerRadiusOf(const QWidget *widget)
{
    if (qobject_cast<const QToolButton *>(widget))
        return qMin(widget->width(), widget->height()) / 2;
    if (qobject_cast<const QCheckBox *>(widget) || qobject_cast<const QRadioButton *>(widget))
        return kCheckRadius;
    const QString variant = variantOf(widget);
    if (variant == QLatin1String("chip"))
        return kChipRadius;
    if (variant == QLatin1String("segment"))
        return kSegmentRadius;
    return kButtonRadius;
}

// Buttons that show only an icon are announced by their tooltip, unless the code named them
// itself after setting it (a row's button naming its row): polish must not undo that name.
void nameIconButton(QAbstractButton *button)
{
    const QString name = button->accessibleName();
    const bool namedByCode = !name.isEmpty() && name != button->property("tooltipName").toString();
    if (button->text().isEmpty() && !button->toolTip().isEmpty() && !namedByCode) {
        button->setAccessibleName(button->toolTip());
        button->setProperty("tooltipName", button->toolTip());
    }
}

// Qt draws no graphics effect inside another: a filled button with its elevation on a raised
// bar painted as an empty box. There the bar's own shadow stands for both.
bool underGraphicsEffect(const QWidget *widget)
{
    for (const QWidget *above = widget->parentWidget(); above; above = above->parentWidget()) {
        if (above->graphicsEffect())
            return true;
    }
    return false;
}

} // namespace

AppStyle::AppStyle(const AppColorScheme &colors, QStyle *base)
    : QProxyStyle(base)
    , m_colors(colors)
{
}

AppStyle::~AppStyle()
{
    // The application deletes its style without unpolishing it: no event reaches a style that
    // is half gone.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
    // A ring never attached has no parent to delete it.
    if (m_focusRing && !m_focusRing->parent())
        delete m_focusRing;
}

void AppStyle::polish(QApplication *app)
{
    QProxyStyle::polish(app);
    app->installEventFilter(this);
}

void AppStyle::unpolish(QApplication *app)
{
    app->removeEventFilter(this);
    if (m_focusRing)
        m_focusRing->detach();
    QProxyStyle::unpolish(app);
}

void AppStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        updateButtonCursor(widget);
        nameIconButton(button);
        if (isFilledButton(widget) && !widget->graphicsEffect() && !underGraphicsEffect(widget))
            widget->setGraphicsEffect(new ElevationEffect(m_colors.buttonShadow, kButtonRadius, button));
    }
    if (qobject_cast<QMenu *>(widget))
        widget->setAttribute(Qt::WA_TranslucentBackground);
    if (widget->inherits("QTipLabel")) {
        widget->setAttribute(Qt::WA_TranslucentBackground);
        // A style sheet pads a tooltip alike on all four sides; the label's own
        // one-pixel margin plus these give 8 beside the text and 4 above and below.
        widget->setContentsMargins(kTooltipMargins.left() - 1, kTooltipMargins.top() - 1,
                                   kTooltipMargins.right() - 1, kTooltipMargins.bottom() - 1);
    }
    if (widget->property("surface").isValid())
        widget->setAttribute(Qt::WA_StyledBackground);
}

void AppStyle::unpolish(QWidget *widget)
{
    if (qobject_cast<ElevationEffect *>(widget->graphicsEffect()))
        widget->setGraphicsEffect(nullptr);
    QProxyStyle::unpolish(widget);
}

bool AppStyle::eventFilter(QObject *watched, QEvent *event)
{
    // Installed on the application: sees every widget's events first.
    switch (event->type()) {
    case QEvent::EnabledChange:
        if (auto *button = qobject_cast<QAbstractButton *>(watched))
            updateButtonCursor(button);
        break;
    case QEvent::ToolTipChange:
        if (auto *button = qobject_cast<QAbstractButton *>(watched))
            nameIconButton(button);
        break;
    case QEvent::FocusIn:
        if (auto *widget = qobject_cast<QWidget *>(watched))
            onFocusIn(widget, static_cast<QFocusEvent *>(event)->reason());
        break;
    case QEvent::FocusOut:
        if (m_focusRing && m_focusRing->target() == watched)
            m_focusRing->detach();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (auto *widget = qobject_cast<QWidget *>(watched))
            onMousePress(widget);
        break;
    default:
        break;
    }
    return QProxyStyle::eventFilter(watched, event);
}

void AppStyle::onFocusIn(QWidget *widget, Qt::FocusReason reason)
{
    QWidget *window = widget->window();
    // Qt marks the window after Tab, Backtab and shortcuts but never unmarks it.
    if (reason == Qt::MouseFocusReason)
        window->setAttribute(Qt::WA_KeyboardFocusChange, false);
    if (!qobject_cast<QAbstractButton *>(widget) || !window->testAttribute(Qt::WA_KeyboardFocusChange)) {
        if (m_focusRing)
            m_focusRing->detach();
        return;
    }
    if (!m_focusRing)
        m_focusRing = new FocusRing(m_colors.primary);
    m_focusRing->attach(widget, cornerRadiusOf(widget));
}

void AppStyle::onMousePress(QWidget *widget)
{
    QWidget *window = widget->window();
    if (!window->testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    window->setAttribute(Qt::WA_KeyboardFocusChange, false);
    if (m_focusRing)
        m_focusRing->detach();
    // Item views draw their focused row's ring themselves.
    window->update();
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_IndicatorWidth:
        return isSwitch(widget) ? kSwitchWidth : kCheckBoxSize;
    case PM_IndicatorHeight:
        return isSwitch(widget) ? kSwitchHeight : kCheckBoxSize;
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return kRadioSize;
    case PM_ButtonIconSize:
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
    case PE_FrameFocusRect:
        // Buttons get the ring around them; list rows a ring of their own. Both only
        // while the keyboard moves the focus, never the base style's dotted frame.
        // Item views mark every focus frame as a keyboard one; the window knows better.
        if (qobject_cast<const QAbstractItemView *>(widget)
            && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(m_colors.primary, FocusRing::kWidth));
            painter->setBrush(Qt::NoBrush);
            const qreal inset = FocusRing::kWidth / 2.0;
            painter->drawRoundedRect(QRectF(option->rect).adjusted(inset, inset, -inset, -inset), kListRowRadius,
                                     kListRowRadius);
            painter->restore();
        }
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void AppStyle::drawCheckBox(const QStyleOption *option, QPainter *painter) const
{
    const bool enabled = option->state & State_Enabled;
    const bool checked = option->state & State_On;
    const bool partial = option->state & State_NoChange;
    const QRectF box = centredIndicator(option->rect, kCheckBoxSize, kCheckBoxSize);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (checked || partial) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(enabled ? m_colors.primary : m_colors.outline);
        painter->drawRoundedRect(box, 4, 4);

        QPen mark(m_colors.onPrimary, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(mark);
        painter->setBrush(Qt::NoBrush);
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
    const QColor color = !enabled ? m_colors.outline : selected ? m_colors.primary : m_colors.faint;
    const QRectF box = centredIndicator(option->rect, kRadioSize, kRadioSize);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(color, 2));
    painter->setBrush(Qt::NoBrush);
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
    const QRectF box = centredIndicator(option->rect, kSwitchWidth, kSwitchHeight);
    const qreal radius = kSwitchHeight / 2.0;
    // The thumb grows and slides to the end when the switch is on.
    const qreal thumbRadius = on ? 12 : 8;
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
