#include "ui/charts/sales_trend_chart.h"

#include "ui/charts/sales_trend_plot.h"
#include "ui/charts/trend_delta_pill.h"
#include "core/common/number_format.h"
#include "core/common/paise.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/figure_stop.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kPillGap = 8;
constexpr int kPillLift = 6;
constexpr int kComparisonGap = 2;
constexpr int kTrendLegendGap = 16;
constexpr int kLegendDot = 8;
constexpr int kLegendDotGap = 4;
constexpr int kLegendItemGap = 16;
constexpr int kPlotGap = 8;

QLabel *textLabel(const AppTheme &theme, AppTheme::TextRole role, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    theme.applyTextRole(label, role);
    return label;
}

QLabel *legendDot(const QColor &color, QWidget *parent)
{
    const qreal ratio = parent->devicePixelRatioF();
    QPixmap pixmap(QSize(kLegendDot, kLegendDot) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, kLegendDot, kLegendDot));
    painter.end();
    auto *label = new QLabel(parent);
    label->setPixmap(pixmap);
    label->setFixedSize(kLegendDot, kLegendDot);
    return label;
}

} // namespace

SalesTrendChart::SalesTrendChart(const AppTheme &theme, QWidget *parent)
    : QWidget(parent)
    , m_ring(theme.colors().primary)
    , m_stop(new FigureStop(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    {
        auto *headlineRow = new QHBoxLayout;
        headlineRow->setSpacing(kPillGap);
        m_headline = textLabel(theme, AppTheme::DisplaySmall, this);
        QFont headlineFont = m_headline->font();
        headlineFont.setWeight(QFont::ExtraBold);
        m_headline->setFont(headlineFont);
        m_pill = new TrendDeltaPill(theme, this);
        auto *pillBox = new QVBoxLayout;
        pillBox->setContentsMargins(0, 0, 0, kPillLift);
        pillBox->addWidget(m_pill);
        headlineRow->addWidget(m_headline, 0, Qt::AlignBottom);
        headlineRow->addLayout(pillBox);
        headlineRow->setAlignment(pillBox, Qt::AlignBottom);
        headlineRow->addStretch(1);
        column->addLayout(headlineRow);
    }
    column->addSpacing(kComparisonGap);
    m_comparison = textLabel(theme, AppTheme::BodySmall, this);
    column->addWidget(m_comparison);
    column->addSpacing(kTrendLegendGap);
    {
        auto *legend = new QHBoxLayout;
        legend->setSpacing(0);
        legend->addWidget(legendDot(theme.colors().primary, this), 0, Qt::AlignVCenter);
        legend->addSpacing(kLegendDotGap);
        QLabel *thisMonth = textLabel(theme, AppTheme::BodySmall, this);
        thisMonth->setText(QStringLiteral("This month"));
        legend->addWidget(thisMonth);
        legend->addSpacing(kLegendItemGap);
        legend->addWidget(legendDot(theme.colors().faint, this), 0, Qt::AlignVCenter);
        legend->addSpacing(kLegendDotGap);
        QLabel *lastMonth = textLabel(theme, AppTheme::BodySmall, this);
        lastMonth->setText(QStringLiteral("Last month"));
        legend->addWidget(lastMonth);
        legend->addStretch(1);
        column->addLayout(legend);
    }
    column->addSpacing(kPlotGap);
    m_plot = new SalesTrendPlot(theme, this);
    column->addWidget(m_plot);
    refresh();
}

void SalesTrendChart::setSeries(const QList<double> &thisMonth, const QList<double> &lastMonth, QDate thisMonthStart,
                                QDate lastMonthStart)
{
    m_thisMonth = thisMonth;
    m_lastMonth = lastMonth;
    m_plot->setSeries(thisMonth, lastMonth, thisMonthStart, lastMonthStart);
    refresh();
}

void SalesTrendChart::setValuePrefix(const QString &prefix)
{
    m_prefix = prefix;
    refresh();
}

std::optional<double> SalesTrendChart::changePercent(double thisTotal, double lastTotal)
{
    if (lastTotal > 0)
        return (thisTotal - lastTotal) / lastTotal * 100;
    if (thisTotal > 0)
        return 100.0;
    return std::nullopt;
}

QString SalesTrendChart::headlineText() const
{
    return m_prefix + formatCompactAmount(sumRupees(m_thisMonth));
}

QString SalesTrendChart::comparisonText() const
{
    return QStringLiteral("vs ") + m_prefix + formatCompactAmount(sumRupees(m_lastMonth)) +
           QStringLiteral(" last month");
}

void SalesTrendChart::refresh()
{
    m_headline->setText(headlineText());
    m_comparison->setText(comparisonText());
    const double thisTotal = sumRupees(m_thisMonth);
    const double lastTotal = sumRupees(m_lastMonth);
    m_pill->setChange(changePercent(thisTotal, lastTotal));
    // The headline and the comparison are short amounts: heard in full.
    QString figures = QStringLiteral("This month ") + m_prefix + formatDecimal(thisTotal, 2);
    if (!m_pill->text().isEmpty()) {
        const TrendDeltaPill::Direction way = m_pill->direction();
        figures += way == TrendDeltaPill::Direction::Up     ? QStringLiteral(", up ")
                   : way == TrendDeltaPill::Direction::Down ? QStringLiteral(", down ")
                                                            : QStringLiteral(", change ");
        figures += m_pill->text();
    }
    figures += QStringLiteral(", last month ") + m_prefix + formatDecimal(lastTotal, 2);
    m_stop->say(accessibleName(), figures);
}

void SalesTrendChart::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    FigureStop::paintRing(this, m_ring);
}

#include "moc_sales_trend_chart.cpp"
