/*
 * Builds a form field around a child QLineEdit: the edit holds the text and the focus,
 * paintEvent() draws the box, label, hint, icons and helper text, and an AlertLabel shows the
 * error. Geometry is worked out on demand from fonts, icons and width, so size hints, painting and
 * child placement go through the same few functions. One animated value, 0 at rest and 1 afloat,
 * drives the label's place and size and the gap in the outline; updateFloat() retargets it as text
 * or focus changes. Stored text must be updated before the message is measured or placed.
 */
#include "ui/widgets/app_text_field.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/style_tweaks.h"
#include "ui/widgets/alert_label.h"
#include "ui/widgets/text_elision.h"

#include <QEvent>
#include <QResizeEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QRegion>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr qreal kFocusedOutlineWidth = 1.5;
constexpr qreal kOutlineWidth = 1.0;
constexpr qreal kDisabledOutlineOpacity = 0.5;
// Space between the floating label and the outline it interrupts.
constexpr int kFloatingLabelGap = 4;
constexpr int kMessageGap = 4;
// QLineEdit draws its text this far inside its own rectangle.
constexpr int kLineEditTextInset = 2;
constexpr int kMinimumTextWidth = 40;
constexpr int kPreferredTextWidth = 200;
constexpr int kMaxMessageLines = 3;

QFont scaled(QFont font, qreal scale)
{
    // The font must be sized in points: pointSizeF() is -1 for a font sized in pixels.
    font.setPointSizeF(font.pointSizeF() * scale);
    return font;
}

} // namespace

AppTextField::AppTextField(const AppTheme &theme, const QString &label, QWidget *parent)
    : QWidget(parent)
    , m_theme(theme)
    , m_edit(new QLineEdit(this))
    , m_errorLine(new AlertLabel(theme, AppTheme::BodySmall, this))
    , m_float(new QVariantAnimation(this))
{
    m_errorLine->setObjectName(QStringLiteral("fieldError"));
    m_edit->setFont(theme.font(AppTheme::BodyLarge));
    // The edit takes the focus, not this widget, so its focus events have to be watched for the
    // label to move.
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);
    setFocusPolicy(m_edit->focusPolicy());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);

    m_float->setDuration(kFloatDurationMs);
    m_float->setEasingCurve(QEasingCurve::OutCubic);
    // Start and end are both 0, so a new field has its label at rest. updateFloat() compares its
    // target with this end value.
    m_float->setStartValue(0.0);
    m_float->setEndValue(0.0);
    m_float->setCurrentTime(0);
    connect(m_float, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        updateFloat();
        update();
    });
    // A refusal the user types over goes with the edit, from the screen and from what a screen
    // reader hears of the field, unless a check that follows the typing gives it again while the
    // edit is handled: then it stands, and is not heard again.
    connect(m_edit, &QLineEdit::textEdited, this, [this] {
        if (!hasError())
            return;
        // The count is taken now and compared once control is back in the event loop. If it was 4
        // and a handler of this edit calls setErrorText(), it is 5 by then and the error stays; if
        // it is still 4, the old error is cleared. With this object as the context, the call is
        // dropped if the field is destroyed first.
        const int given = m_errorsGiven;
        QMetaObject::invokeMethod(
            this,
            [this, given] {
                if (given == m_errorsGiven && hasError())
                    setErrorText(QString());
            },
            Qt::QueuedConnection);
    });
    setLabel(label);
    layoutEdit();
}

QString AppTextField::text() const
{
    return m_edit->text();
}

void AppTextField::setText(const QString &text)
{
    m_edit->setText(text);
}

void AppTextField::setLabel(const QString &label)
{
    // Set again as a screen refreshes: a name given anew is heard again on the focused field.
    if (label == m_label && accessibleName() == label)
        return;
    m_label = label;
    m_edit->setAccessibleName(label);
    setAccessibleName(label);
    update();
}

void AppTextField::setHint(const QString &hint)
{
    m_hint = hint;
    update();
}

void AppTextField::setHelperText(const QString &text)
{
    // messageHeight() reads the stored text, so it is measured before and after the change. The
    // parent layout is troubled only when the height really differs.
    const int before = messageHeight();
    m_helperText = text;
    updateDescription();
    if (messageHeight() != before)
        updateGeometry();
    update();
}

void AppTextField::setDescription(const QString &text)
{
    m_description = text;
    updateDescription();
}

void AppTextField::setErrorText(const QString &text)
{
    // Counted on every call, even for an empty or repeated text, because the clearing queued in
    // the constructor relies on it.
    ++m_errorsGiven;
    const int before = messageHeight();
    m_errorText = text;
    updateDescription();
    if (messageHeight() != before)
        updateGeometry();
    // Placed here as well as in resizeEvent(), since a message that leaves the field's size alone
    // brings no resize. messageRect() depends on m_errorText, so this must follow the assignment.
    m_errorLine->setGeometry(messageRect());
    m_errorLine->setMessage(text);
    update();
}

bool AppTextField::focusFirstError(const QWidget *form)
{
    // In the order Tab visits them, which is the order people read the form in.
    for (QWidget *w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
        // The focus chain is a ring through the whole window, so fields outside the form are
        // passed over and the loop ends on coming round to the form again. Hidden fields are
        // skipped too, since they cannot take the caret.
        auto *field = qobject_cast<AppTextField *>(w);
        if (!field || !form->isAncestorOf(field) || !field->hasError() || !field->isVisible())
            continue;
        if (!field->m_edit->hasFocus())
            field->m_edit->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

void AppTextField::updateDescription()
{
    // An error comes before the helper text, and the helper text before the general description.
    const QString description = hasError() ? m_errorText : !m_helperText.isEmpty() ? m_helperText : m_description;
    // Set again unchanged, a screen reader would hear the field renamed.
    if (m_edit->accessibleDescription() != description)
        m_edit->setAccessibleDescription(description);
}

void AppTextField::setPrefixIcon(const QIcon &icon)
{
    // An icon takes its own width plus one content padding from the edit, so the edit must be laid
    // out again.
    m_prefixIcon = icon;
    layoutEdit();
    update();
}

void AppTextField::setSuffixIcon(const QIcon &icon)
{
    m_suffixIcon = icon;
    layoutEdit();
    update();
}

bool AppTextField::labelFloats() const
{
    return m_edit->hasFocus() || !m_edit->text().isEmpty();
}

QFont AppTextField::floatingLabelFont() const
{
    // This is the fully floated size, not the animated one, so topInset() and the box below it
    // stay still while the label moves.
    return scaled(m_theme.font(AppTheme::BodyMedium), kFloatingLabelScale);
}

// Keeps half the label's height free above the box, rounded up so that the label fits: a height of
// 17 gives 9.
int AppTextField::topInset() const
{
    // The floating label sits centred on the top edge of the outline.
    return int(std::ceil(QFontMetricsF(floatingLabelFont()).height() / 2));
}

int AppTextField::boxHeight() const
{
    // With 12 of padding above and below, an edit up to 24 high leaves the box at its minimum of
    // 48; one 30 high makes it 54.
    return qMax(kMinimumBoxHeight, 2 * kContentPadding + m_edit->sizeHint().height());
}

int AppTextField::messageHeight() const
{
    // One line is always reserved; a message longer than the field wraps onto more lines
    // rather than losing its end.
    const QFontMetrics metrics(m_theme.font(AppTheme::BodySmall));
    const QString message = hasError() ? m_errorText : m_helperText;
    if (message.isEmpty())
        return metrics.height();
    const int icons = (m_prefixIcon.isNull() ? 0 : AppTheme::kIconSize + kContentPadding)
        + (m_suffixIcon.isNull() ? 0 : AppTheme::kIconSize + kContentPadding);
    // Until the widget has been given a size, its width is only a default, so the preferred width
    // stands in. Without icons that is 24 + 200 = 224, which leaves 200 for the message.
    const int fieldWidth = testAttribute(Qt::WA_Resized) ? width() : 2 * kContentPadding + icons + kPreferredTextWidth;
    // Never below 1, so that a very narrow field still has a width to wrap in.
    const int room = qMax(1, fieldWidth - 2 * kContentPadding);
    const int wrapped = metrics.boundingRect(QRect(0, 0, room, kMaxMessageLines * metrics.height()),
                                             Qt::TextWordWrap, message)
                            .height();
    return qBound(metrics.height(), wrapped, kMaxMessageLines * metrics.height());
}

QRect AppTextField::messageRect() const
{
    const QRect box = outlineRect();
    return QRect(kContentPadding, box.top() + box.height() + 1 + kMessageGap, width() - 2 * kContentPadding,
                 messageHeight());
}

QRect AppTextField::outlineRect() const
{
    return QRect(0, topInset(), width(), boxHeight());
}

QRect AppTextField::textRect() const
{
    const QRect box = outlineRect();
    int left = box.left() + kContentPadding;
    int right = box.right() - kContentPadding;
    if (!m_prefixIcon.isNull())
        left += AppTheme::kIconSize + kContentPadding;
    if (!m_suffixIcon.isNull())
        right -= AppTheme::kIconSize + kContentPadding;
    // QRect's right() is the last pixel inside, so the corners are used as they are. A field 224
    // wide without icons runs from 12 to 211, which is 200 pixels.
    return QRect(QPoint(left, box.top()), QPoint(right, box.bottom()));
}

void AppTextField::layoutEdit()
{
    const QRect text = textRect();
    const int height = m_edit->sizeHint().height();
    // The added 1 makes up for center() rounding down. A box 48 high at y = 9 has its centre at
    // 32, so an edit 24 high goes to 21, with 12 free above and below.
    m_edit->setGeometry(text.left(), text.center().y() - height / 2 + 1, text.width(), height);
}

QSize AppTextField::sizeHint() const
{
    const int icons = (m_prefixIcon.isNull() ? 0 : AppTheme::kIconSize + kContentPadding)
        + (m_suffixIcon.isNull() ? 0 : AppTheme::kIconSize + kContentPadding);
    // The height follows the current width through messageHeight(), as a narrower field may wrap
    // its message onto more lines.
    return QSize(2 * kContentPadding + icons + kPreferredTextWidth,
                 topInset() + boxHeight() + kMessageGap + messageHeight());
}

QSize AppTextField::minimumSizeHint() const
{
    // Only the width may shrink; the height must match sizeHint() to keep the message's lines.
    return QSize(2 * kContentPadding + kMinimumTextWidth, sizeHint().height());
}

void AppTextField::updateFloat()
{
    const qreal target = labelFloats() ? 1.0 : 0.0;
    // Each text change comes through here, so an animation already heading for this target is left
    // to finish.
    if (m_float->endValue().toReal() == target)
        return;
    // Read before the ends are changed, so that a turn halfway is smooth: if the focus leaves an
    // empty field at 0.4, the label goes back from 0.4 instead of jumping.
    const qreal from = m_float->currentValue().toReal();
    m_float->stop();
    m_float->setStartValue(from);
    m_float->setEndValue(target);
    if (isVisible()) {
        m_float->start();
    } else {
        // Nothing to watch: jump to the end.
        m_float->setCurrentTime(m_float->duration());
    }
    update();
}

bool AppTextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        updateFloat();
        update();
    }
    // The focus events are only observed; the base class returns false, so the edit still gets
    // them.
    return QWidget::eventFilter(watched, event);
}

void AppTextField::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

void AppTextField::mousePressEvent(QMouseEvent *event)
{
    // The whole box is the field, not only the line the text sits on.
    m_edit->setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void AppTextField::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutEdit();
    m_errorLine->setGeometry(messageRect());
    // A new width can wrap the message onto another number of lines.
    if (event->oldSize().width() != width() && !(hasError() ? m_errorText : m_helperText).isEmpty())
        updateGeometry();
}

void AppTextField::paintEvent(QPaintEvent *)
{
    const AppColorScheme &c = m_theme.colors();
    const QColor disabledText = m_theme.palette().color(QPalette::Disabled, QPalette::Text);
    const bool enabled = isEnabled();
    const bool focused = enabled && m_edit->hasFocus();
    const qreal t = m_float->currentValue().toReal();
    const QRectF box = outlineRect();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    painter.setPen(Qt::NoPen);
    painter.setBrush(c.surface);
    painter.drawRoundedRect(box, kCornerRadius, kCornerRadius);

    // The label moves from the text's place to the top edge, shrinking as it goes.
    const QFont restingFont = m_theme.font(AppTheme::BodyMedium);
    // Halfway, at t = 0.5, the factor is 0.875, between full size and 0.75.
    const QFont labelFont = scaled(restingFont, 1.0 + (kFloatingLabelScale - 1.0) * t);
    const QFontMetricsF labelMetrics(labelFont);
    // At rest the label starts where typed text would, after a prefix icon if there is one. Afloat
    // it starts at the plain content padding, with or without an icon.
    const qreal restingX = m_edit->geometry().left() + kLineEditTextInset;
    const qreal floatingX = box.left() + kContentPadding;
    const qreal labelX = restingX + (floatingX - restingX) * t;
    const qreal labelCentreY = box.center().y() + (box.top() - box.center().y()) * t;
    // Measured from the label's present position, so a long label may be elided differently as it
    // travels.
    const qreal labelRoom = box.right() - kContentPadding - labelX;
    const QString labelText = elidedToWidth(labelMetrics, m_label, labelRoom);
    const qreal labelWidth = labelMetrics.horizontalAdvance(labelText);

    const qreal outlineWidth = focused ? kFocusedOutlineWidth : kOutlineWidth;
    // An error outranks focus for the colour, though focus still thickens the line. A disabled
    // field shows neither, only the faded outline.
    QColor outline = hasError() ? c.error : focused ? c.primary : c.outline;
    if (!enabled)
        outline = withOpacity(c.outline, kDisabledOutlineOpacity);
    // The clip below is for the outline alone; restore() lifts it before the label is drawn in
    // that same gap.
    painter.save();
    if (t > 0 && !labelText.isEmpty()) {
        // The outline is left out behind the label rather than painted over. The gap widens with t
        // from its left end: a label 40 wide needs 48 with its margins, so it is 24 halfway.
        const QRectF gap(floatingX - kFloatingLabelGap, box.top() - outlineWidth,
                         (QFontMetricsF(floatingLabelFont()).horizontalAdvance(labelText) + 2 * kFloatingLabelGap) * t,
                         2 * outlineWidth);
        painter.setClipRegion(QRegion(rect()).subtracted(QRegion(gap.toAlignedRect())));
    }
    painter.setPen(QPen(outline, outlineWidth));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the path moves in by half the pen's width to keep the
    // stroke inside the box. A width of 1.5 gives an inset of 0.75 and a corner radius of 7.25.
    const qreal inset = outlineWidth / 2;
    painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), kCornerRadius - inset,
                            kCornerRadius - inset);
    painter.restore();

    if (!labelText.isEmpty()) {
        QColor labelColor = hasError() ? c.error : focused ? c.primary : c.mutedText;
        if (!enabled)
            labelColor = disabledText;
        painter.setFont(labelFont);
        painter.setPen(labelColor);
        painter.drawText(QRectF(labelX, labelCentreY - labelMetrics.height() / 2, labelWidth + 1,
                                labelMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, labelText);
    }

    // The hint takes the text's place once the label has made room.
    if (!m_hint.isEmpty() && m_edit->text().isEmpty() && (m_label.isEmpty() || t >= 1.0)) {
        // Without a label there is nothing to wait for, so the hint then shows in an empty field
        // even without focus.
        const QFont hintFont = m_theme.font(AppTheme::BodyMedium);
        // Inset like the edit's own text, so the hint starts where typing will.
        const QRect edit = m_edit->geometry().adjusted(kLineEditTextInset, 0, -kLineEditTextInset, 0);
        painter.setFont(hintFont);
        painter.setPen(enabled ? c.faint : disabledText);
        painter.drawText(edit, Qt::AlignLeft | Qt::AlignVCenter,
                         elidedToWidth(QFontMetrics(hintFont), m_hint, edit.width()));
    }

    const int iconTop = int(box.center().y()) - AppTheme::kIconSize / 2;
    const QIcon::Mode iconMode = enabled ? QIcon::Normal : QIcon::Disabled;
    if (!m_prefixIcon.isNull())
        m_prefixIcon.paint(&painter,
                           QRect(int(box.left()) + kContentPadding, iconTop, AppTheme::kIconSize, AppTheme::kIconSize),
                           Qt::AlignCenter, iconMode);
    if (!m_suffixIcon.isNull())
        m_suffixIcon.paint(&painter,
                           QRect(int(box.right()) + 1 - kContentPadding - AppTheme::kIconSize, iconTop,
                                 AppTheme::kIconSize, AppTheme::kIconSize),
                           Qt::AlignCenter, iconMode);

    // An error is its own line's.
    const QString message = hasError() ? QString() : m_helperText;
    if (!message.isEmpty()) {
        const QFont messageFont = m_theme.font(AppTheme::BodySmall);
        const QRect line = messageRect();
        QColor messageColor = m_theme.textColor(AppTheme::BodySmall);
        if (!enabled)
            messageColor = disabledText;
        painter.setFont(messageFont);
        painter.setPen(messageColor);
        const QFontMetrics metrics(messageFont);
        // A rectangle taller than one line means that the message wrapped. Word wrap cannot split
        // a single long word, so such a message stays one line high and is elided instead.
        if (line.height() > metrics.height())
            painter.drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, message);
        else
            painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, elidedToWidth(metrics, message, line.width()));
    }
}

#include "moc_app_text_field.cpp"
