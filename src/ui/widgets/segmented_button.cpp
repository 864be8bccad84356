#include "ui/widgets/segmented_button.h"

#include "ui/theme/app_theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int segmentPadding = 16;
constexpr int segmentHeight = 40;
constexpr qreal segmentRadius = 20;

// A segment's own place: it takes the focus for the control (its focus proxy) while it is the
// chosen one, so that a screen reader hears the choice as the focused radio button of the named
// group, in one event. It draws nothing and leaves the mouse and the keys to the control.
class SegmentFocus : public QWidget {
public:
    explicit SegmentFocus(SegmentedButton *button)
        : QWidget(button)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void focusInEvent(QFocusEvent *) override { parentWidget()->update(); }
    void focusOutEvent(QFocusEvent *) override { parentWidget()->update(); }
};

// One segment for a screen reader: a radio button of its group that can be pressed.
class SegmentAccessible : public QAccessibleWidget {
public:
    explicit SegmentAccessible(QWidget *segment)
        : QAccessibleWidget(segment, QAccessible::RadioButton)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && index() >= 0 ? button()->labels().at(index()) : QString();
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const int at = index();
        state.checkable = true;
        state.checked = at >= 0 && button()->selectedIndex() == at;
        state.focusable = true;
        state.disabled = !button()->isEnabled() || !button()->isSegmentEnabled(at);
        return state;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && button()->isEnabled())
            button()->pick(index());
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    SegmentedButton *button() const { return static_cast<SegmentedButton *>(widget()->parentWidget()); }
    int index() const { return button()->segmentOf(widget()); }
};

// The control: a group named by its owner, valued by its choice, its segments inside.
class SegmentedButtonAccessible : public QAccessibleWidget {
public:
    explicit SegmentedButtonAccessible(SegmentedButton *button)
        : QAccessibleWidget(button, QAccessible::Grouping)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return button()->labels().value(button()->selectedIndex());
        return QAccessibleWidget::text(t);
    }

private:
    SegmentedButton *button() const { return static_cast<SegmentedButton *>(widget()); }
};

QAccessibleInterface *segmentedButtonFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("SegmentedButton"))
        return new SegmentedButtonAccessible(static_cast<SegmentedButton *>(object));
    auto *segment = qobject_cast<QWidget *>(object);
    auto *button = segment ? qobject_cast<SegmentedButton *>(segment->parentWidget()) : nullptr;
    if (button && button->segmentOf(segment) >= 0)
        return new SegmentAccessible(segment);
    return nullptr;
}

} // namespace

SegmentedButton::SegmentedButton(const AppTheme &theme, QStringList labels, QWidget *parent)
    : QWidget(parent)
    , m_theme(theme)
    , m_labels(std::move(labels))
    , m_disabled(m_labels.size(), false)
{
    setFocusPolicy(Qt::StrongFocus);
    setFont(theme.font(AppTheme::LabelLarge));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    static const bool accessible = (QAccessible::installFactory(segmentedButtonFactory), true);
    Q_UNUSED(accessible);
    for (qsizetype i = 0; i < m_labels.size(); ++i)
        m_segments.append(new SegmentFocus(this));
    placeFocus();
}

int SegmentedButton::segmentOf(const QWidget *segment) const
{
    return int(m_segments.indexOf(segment));
}

void SegmentedButton::placeFocus()
{
    if (m_segments.isEmpty())
        return;
    for (QWidget *segment : std::as_const(m_segments))
        segment->setFocusPolicy(Qt::NoFocus);
    QWidget *chosen = m_segments.at(m_selected);
    chosen->setFocusPolicy(Qt::StrongFocus);
    const bool focused = hasFocus();
    setFocusProxy(chosen);
    // The choice moved under the focus: it is heard as the focus moving onto it.
    if (focused)
        chosen->setFocus(Qt::OtherFocusReason);
}

void SegmentedButton::setSelectedIndex(int index)
{
    if (index < 0 || index >= m_labels.size() || index == m_selected)
        return;
    const int was = m_selected;
    m_selected = index;
    update();
    if (QAccessible::isActive()) {
        QAccessible::State checked;
        checked.checked = true;
        for (int segment : {was, index}) {
            QAccessibleStateChangeEvent change(m_segments.at(segment), checked);
            QAccessible::updateAccessibility(&change);
        }
        QAccessibleValueChangeEvent value(this, m_labels.value(m_selected));
        QAccessible::updateAccessibility(&value);
    }
    placeFocus();
}

void SegmentedButton::setSegmentEnabled(int index, bool enabled)
{
    if (index < 0 || index >= m_labels.size() || m_disabled[index] == !enabled)
        return;
    m_disabled[index] = !enabled;
    update();
}

bool SegmentedButton::isSegmentEnabled(int index) const
{
    return index >= 0 && index < m_labels.size() && !m_disabled[index];
}

void SegmentedButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (qsizetype i = 0; i < m_segments.size(); ++i)
        m_segments.at(i)->setGeometry(segmentRect(int(i)));
}

QRect SegmentedButton::segmentRect(int index) const
{
    if (m_labels.isEmpty())
        return {};
    const int count = int(m_labels.size());
    const int left = width() * index / count;
    const int right = width() * (index + 1) / count;
    return QRect(left, 0, right - left, segmentHeight);
}

QSize SegmentedButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString &label : m_labels)
        widest = qMax(widest, metrics.horizontalAdvance(label));
    return QSize(int(m_labels.size()) * (widest + 2 * segmentPadding), segmentHeight);
}

QSize SegmentedButton::minimumSizeHint() const
{
    return sizeHint();
}

void SegmentedButton::paintEvent(QPaintEvent *)
{
    const AppColorScheme &colors = m_theme.colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outline = QRectF(rect().adjusted(0, 0, 0, segmentHeight - rect().height())).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(outline, segmentRadius, segmentRadius);
    painter.save();
    painter.setClipPath(shape);
    painter.fillRect(segmentRect(m_selected), colors.primary);
    painter.restore();
    painter.setPen(QPen(hasFocus() ? colors.primary : colors.outline, 1));
    painter.drawPath(shape);
    for (int i = 1; i < m_labels.size(); ++i) {
        const int x = segmentRect(i).left();
        painter.drawLine(QPointF(x + 0.5, outline.top()), QPointF(x + 0.5, outline.bottom()));
    }
    for (int i = 0; i < m_labels.size(); ++i) {
        painter.setPen(i == m_selected ? colors.onPrimary : m_disabled[i] ? colors.faint : colors.secondaryText);
        painter.drawText(segmentRect(i), Qt::AlignCenter, m_labels[i]);
    }
}

void SegmentedButton::mouseReleaseEvent(QMouseEvent *event)
{
    for (int i = 0; i < m_labels.size(); ++i) {
        if (segmentRect(i).contains(event->position().toPoint())) {
            pick(i);
            return;
        }
    }
}

void SegmentedButton::keyPressEvent(QKeyEvent *event)
{
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    if (step == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The nearest segment that may be picked, passing over disabled ones.
    for (int i = m_selected + step; i >= 0 && i < m_labels.size(); i += step) {
        if (!m_disabled[i]) {
            pick(i);
            return;
        }
    }
}

void SegmentedButton::pick(int index)
{
    if (index < 0 || index >= m_labels.size() || index == m_selected || m_disabled[index])
        return;
    setSelectedIndex(index);
    Q_EMIT segmentPicked(index);
}

#include "moc_segmented_button.cpp"
