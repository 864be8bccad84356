#include "ui/layout/circular_progress_indicator.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

// One loop holds four grow-and-shrink cycles; each cycle moves the arc's start
// on by 270 degrees, so four of them add up to whole turns and the loop joins
// up without a jump.
constexpr int kCycles = 4;
constexpr int kCycleMs = 1333;
constexpr double kMaxSweep = 270.0;
constexpr double kMinSweep = 10.0;
constexpr double kTurnsPerLoop = 3.0;

} // namespace

CircularProgressIndicator::CircularProgressIndicator(const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_animation(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(kCycles * kCycleMs);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

bool CircularProgressIndicator::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

QSize CircularProgressIndicator::sizeHint() const
{
    return QSize(kSize, kSize);
}

void CircularProgressIndicator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_animation->start();
}

void CircularProgressIndicator::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_animation->stop();
}

void CircularProgressIndicator::paintEvent(QPaintEvent *)
{
    const double t = m_animation->currentValue().toDouble();
    const double cycles = t * kCycles;
    const int cycle = std::min(int(cycles), kCycles - 1);
    const double phase = cycles - cycle;

    // The head runs ahead in the first half of a cycle, the tail catches up in the second.
    static const QEasingCurve ease(QEasingCurve::InOutCubic);
    const double head = ease.valueForProgress(std::clamp(phase * 2.0, 0.0, 1.0)) * kMaxSweep;
    const double tail = ease.valueForProgress(std::clamp(phase * 2.0 - 1.0, 0.0, 1.0)) * kMaxSweep;
    const double start = tail + cycle * kMaxSweep + t * 360.0 * kTurnsPerLoop;
    const double sweep = head - tail + kMinSweep;

    const int box = std::min(width(), height());
    const int stroke = box <= kSmallSide ? kSmallStrokeWidth : kStrokeWidth;
    const int side = box - stroke;
    const QRectF arcRect((width() - side) / 2.0, (height() - side) / 2.0, side, side);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_color, stroke, Qt::SolidLine, Qt::FlatCap));
    // Qt counts angles anticlockwise from three o'clock in 1/16 degree; the arc
    // turns clockwise from twelve o'clock.
    painter.drawArc(arcRect, int(std::lround((90.0 - start) * 16)), int(std::lround(-sweep * 16)));
}

#include "moc_circular_progress_indicator.cpp"
