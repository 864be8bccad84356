#include "ui/charts/trend_bar_chart.h"

#include "core/common/number_format.h"
#include "core/common/paise.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/style_tweaks.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kHeaderGap = 16;
constexpr int kBarLabelGap = 4;
constexpr int kNoBarsHeight = 160;
constexpr qreal kBarInset = 1.5;
constexpr qreal kBarRadius = 3;
constexpr double kMinBarShare = 0.02;
constexpr int kMaxLabels = 8;
constexpr qreal kLabelPixels = 9;

const QString noBarsText = QStringLiteral("No data yet");

QFont withPixels(QFont font, qreal pixels)
{
    font.setPointSizeF(AppTheme::pointSizeForPixels(pixels));
    return font;
}

} // namespace

TrendBarChart::TrendBarChart(const AppTheme &theme, QWidget *parent)
    : QWidget(parent)
    , m_barColor(theme.colors().primary)
    , m_headerColor(theme.textColor(AppTheme::TitleMedium))
    , m_labelColor(theme.colors().mutedText)
    , m_emptyColor(theme.colors().faint)
    , m_headerFont(withWeight(theme.font(AppTheme::TitleMedium), 700))
    , m_labelFont(withPixels(theme.font(AppTheme::LabelSmall), kLabelPixels))
    , m_emptyFont(theme.font(AppTheme::BodyMedium))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TrendBarChart::setPoints(const QList<TrendPoint> &points)
{
    m_points = points;
    m_max = 0;
    for (qsizetype i = 0; i < m_points.size(); ++i)
        m_max = i == 0 ? m_points[i].value : std::max(m_max, m_points[i].value);
    updateGeometry();
    update();
}

void TrendBarChart::setValuePrefix(const QString &prefix)
{
    m_prefix = prefix;
    updateGeometry();
    update();
}

double TrendBarChart::total() const
{
    return sumRupees(m_points, &TrendPoint::value);
}

bool TrendBarChart::isEmpty() const
{
    return m_points.isEmpty() || !(total() > 0);
}

QString TrendBarChart::headerText() const
{
    return m_prefix + formatDecimal(total(), 2) + QStringLiteral(" total");
}

int TrendBarChart::labelStep() const
{
    const int count = int(m_points.size());
    const int step = (count + kMaxLabels - 1) / kMaxLabels;
    return std::clamp(step, 1, std::max(count, 1));
}

bool TrendBarChart::isLabelShown(int index) const
{
    return index % labelStep() == 0 || index == m_points.size() - 1;
}

QString TrendBarChart::toolTipText(int index) const
{
    const TrendPoint &point = m_points[index];
    return point.label + QStringLiteral(": ") + m_prefix + formatDecimal(point.value, 2);
}

int TrendBarChart::bandTop() const
{
    return QFontMetrics(m_headerFont).height() + kHeaderGap;
}

qreal TrendBarChart::slotWidth() const
{
    return m_points.isEmpty() ? 0 : qreal(width()) / m_points.size();
}

QRectF TrendBarChart::barRect(int index) const
{
    // A zero or negative value still shows a low stub; the maximum fills the band.
    const double share = m_max > 0 ? m_points[index].value / m_max : 0;
    const qreal height = kBandHeight * std::clamp(share, kMinBarShare, 1.0);
    const qreal slot = slotWidth();
    const qreal bottom = bandTop() + kBandHeight;
    return QRectF(index * slot + kBarInset, bottom - height, std::max(slot - 2 * kBarInset, 0.0), height);
}

int TrendBarChart::barAt(QPoint pos) const
{
    if (isEmpty())
        return -1;
    for (int i = 0; i < m_points.size(); ++i) {
        if (barRect(i).contains(pos))
            return i;
    }
    return -1;
}

QSize TrendBarChart::sizeHint() const
{
    if (isEmpty())
        return QSize(QFontMetrics(m_emptyFont).horizontalAdvance(noBarsText), kNoBarsHeight);
    const QFontMetrics labels(m_labelFont);
    int labelWidth = 0;
    for (int i = 0; i < m_points.size(); ++i) {
        if (isLabelShown(i))
            labelWidth = std::max(labelWidth, labels.horizontalAdvance(m_points[i].label));
    }
    // Room for every shown label in the cell it starts in, and for the header.
    const int width = std::max(QFontMetrics(m_headerFont).horizontalAdvance(headerText()),
                               int(m_points.size()) * std::max(labelWidth / labelStep(), 1));
    return QSize(width, bandTop() + kBandHeight + kBarLabelGap + labels.height());
}

QSize TrendBarChart::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

bool TrendBarChart::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int bar = barAt(help->pos());
        if (bar >= 0) {
            QToolTip::showText(help->globalPos(), toolTipText(bar), this, barRect(bar).toAlignedRect());
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void TrendBarChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isEmpty()) {
        painter.setFont(m_emptyFont);
        painter.setPen(m_emptyColor);
        painter.drawText(QRect(0, 0, width(), kNoBarsHeight), Qt::AlignCenter, noBarsText);
        return;
    }

    const QFontMetrics headerMetrics(m_headerFont);
    painter.setFont(m_headerFont);
    painter.setPen(m_headerColor);
    painter.drawText(QRect(0, 0, width(), headerMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, headerText());

    painter.setPen(Qt::NoPen);
    painter.setBrush(m_barColor);
    for (int i = 0; i < m_points.size(); ++i) {
        const QRectF bar = barRect(i);
        if (bar.width() <= 0)
            continue;
        // Rounded top corners, square bottom ones.
        const qreal radius = std::min({kBarRadius, bar.width() / 2, bar.height()});
        QPainterPath path;
        path.moveTo(bar.bottomLeft());
        path.lineTo(bar.left(), bar.top() + radius);
        path.quadTo(bar.topLeft(), QPointF(bar.left() + radius, bar.top()));
        path.lineTo(bar.right() - radius, bar.top());
        path.quadTo(bar.topRight(), QPointF(bar.right(), bar.top() + radius));
        path.lineTo(bar.bottomRight());
        path.closeSubpath();
        painter.drawPath(path);
    }

    const QFontMetricsF labelMetrics(m_labelFont);
    const qreal labelTop = bandTop() + kBandHeight + kBarLabelGap;
    const qreal slot = slotWidth();
    painter.setFont(m_labelFont);
    painter.setPen(m_labelColor);
    for (int i = 0; i < m_points.size(); ++i) {
        if (!isLabelShown(i))
            continue;
        const QRectF cell(i * slot, labelTop, slot, labelMetrics.height());
        painter.save();
        painter.setClipRect(cell);
        painter.drawText(cell, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_points[i].label);
        painter.restore();
    }
}

#include "moc_trend_bar_chart.cpp"
