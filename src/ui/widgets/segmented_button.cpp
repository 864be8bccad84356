#include "ui/widgets/segmented_button.h"

#include "ui/theme/app_theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWindow>

namespace {

constexpr int segmentPadding = 16;
constexpr int segmentHeight = 40;
constexpr qreal segmentRadius = 20;

// One segment for a screen reader: a radio button of its group that can be pressed.
class SegmentAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    SegmentAccessible(SegmentedButton *button, int index)
        : m_button(button)
        , m_index(index)
    {
    }

    bool isValid() const override { return m_button && m_index < m_button->labels().size(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_button ? m_button->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_button); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? m_button->labels().at(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect segment = m_button->segmentRect(m_index);
        return QRect(m_button->mapToGlobal(segment.topLeft()), segment.size());
    }
    QAccessible::Role role() const override { return QAccessible::RadioButton; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.checkable = true;
        state.checked = m_button->selectedIndex() == m_index;
        state.focusable = true;
        state.focused = state.checked && m_button->hasFocus();
        state.disabled = !m_button->isEnabled() || !m_button->isSegmentEnabled(m_index);
        state.invisible = !m_button->isVisible();
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && isValid() && m_button->isEnabled())
            m_button->pick(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<SegmentedButton> m_button;
    int m_index;
};

// The control: a group named by its owner, valued by its choice, its segments inside.
class SegmentedButtonAccessible : public QAccessibleWidget {
public:
    explicit SegmentedButtonAccessible(SegmentedButton *button)
        : QAccessibleWidget(button, QAccessible::Grouping)
    {
    }

    ~SegmentedButtonAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_segments))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(button()->labels().size()); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        if (!m_segments.contains(index))
            m_segments.insert(index, QAccessible::registerAccessibleInterface(new SegmentAccessible(button(), index)));
        return QAccessible::accessibleInterface(m_segments.value(index));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (auto it = m_segments.cbegin(); it != m_segments.cend(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint point = button()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < childCount(); ++i) {
            if (button()->segmentRect(i).contains(point))
                return child(i);
        }
        return nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return button()->labels().value(button()->selectedIndex());
        return QAccessibleWidget::text(t);
    }

private:
    SegmentedButton *button() const { return static_cast<SegmentedButton *>(widget()); }

    mutable QHash<int, QAccessible::Id> m_segments;
};

QAccessibleInterface *segmentedButtonFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("SegmentedButton"))
        return new SegmentedButtonAccessible(static_cast<SegmentedButton *>(object));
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
}

void SegmentedButton::setSelectedIndex(int index)
{
    if (index < 0 || index >= m_labels.size() || index == m_selected)
        return;
    const int was = m_selected;
    m_selected = index;
    update();
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(this);
    QAccessible::State checked;
    checked.checked = true;
    for (int segment : {was, index}) {
        QAccessibleStateChangeEvent change(face->child(segment), checked);
        QAccessible::updateAccessibility(&change);
    }
    QAccessibleValueChangeEvent value(this, m_labels.value(m_selected));
    QAccessible::updateAccessibility(&value);
    if (hasFocus())
        announceChoice();
}

void SegmentedButton::announceChoice()
{
    // A Linux screen reader reads no value of a group: the focus is reported on the chosen
    // segment, which it reads as a checked radio button of the named group.
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(m_selected);
    QAccessible::updateAccessibility(&focus);
}

void SegmentedButton::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Qt reports the focus on the group itself once this returns; the segment comes after it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus())
                announceChoice();
        },
        Qt::QueuedConnection);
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
