#include "ui/widgets/segmented_button.h"

#include "ui/theme/app_theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int segmentPadding = 16;
constexpr int segmentHeight = 40;
constexpr qreal segmentRadius = 20;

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
    setAccessibleName(m_labels.value(m_selected));
}

void SegmentedButton::setSelectedIndex(int index)
{
    if (index < 0 || index >= m_labels.size() || index == m_selected)
        return;
    m_selected = index;
    setAccessibleName(m_labels.value(m_selected));
    update();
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
    if (index == m_selected || m_disabled[index])
        return;
    setSelectedIndex(index);
    Q_EMIT segmentPicked(index);
}

#include "moc_segmented_button.cpp"
