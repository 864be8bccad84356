#include "features/dashboard/dashboard_stat_card.h"

#include "features/dashboard/dashboard_stat_entry.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/figure_stop.h"
#include "ui/widgets/label_factory.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int statCardInset = 16;
// The smallest size the value steps down to; an amount never gets that long.
constexpr int statValueMinPixels = 8;

} // namespace

DashboardStatCard::DashboardStatCard(const AppTheme &theme, QWidget *parent)
    : DashboardOutlinedBox(theme, parent)
    , m_label(createLabel(QString(), theme, {.role = AppTheme::BodySmall}, this))
    , m_value(createLabel(QString(), theme, {.role = AppTheme::HeadlineSmall, .wordWrap = false}, this))
    , m_subtitle(createLabel(QString(), theme, {.role = AppTheme::BodySmall}, this))
    , m_valueFont(theme.font(AppTheme::HeadlineSmall))
    , m_stop(new FigureStop(this))
    , m_ring(theme.colors().primary)
{
    m_valueFont.setWeight(QFont::Bold);
    m_value->setFont(m_valueFont);
    m_value->setObjectName(QStringLiteral("statValue"));
    m_label->setObjectName(QStringLiteral("statLabel"));
    m_subtitle->setObjectName(QStringLiteral("statSubtitle"));
    m_label->setMaximumHeight(QFontMetrics(m_label->font()).lineSpacing() * 2);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(statCardInset, statCardInset, statCardInset, statCardInset);
    column->setSpacing(0);
    column->addWidget(m_label);
    column->addSpacing(4);
    column->addWidget(m_value);
    column->addSpacing(2);
    column->addWidget(m_subtitle);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void DashboardStatCard::setEntry(const DashboardStatEntry &entry)
{
    m_label->setText(entry.label);
    m_value->setText(entry.value);
    QPalette palette = m_value->palette();
    palette.setColor(QPalette::WindowText, entry.color);
    m_value->setPalette(palette);
    m_subtitle->setText(entry.subtitle.value_or(QString()));
    m_subtitle->setVisible(entry.subtitle.has_value());
    m_stop->say(entry.label + QStringLiteral(": ") + entry.value, entry.subtitle.value_or(QString()));
    fitValue();
}

void DashboardStatCard::paintEvent(QPaintEvent *event)
{
    DashboardOutlinedBox::paintEvent(event);
    FigureStop::paintRing(this, m_ring);
}

void DashboardStatCard::setCardWidth(int width)
{
    if (width == this->width() && minimumWidth() == width)
        return;
    setFixedWidth(width);
    fitValue();
}

QColor DashboardStatCard::valueColor() const
{
    return m_value->palette().color(QPalette::WindowText);
}

void DashboardStatCard::fitValue()
{
    // One line always: the font shrinks a pixel at a time until the value fits the inset box.
    const qreal room = qreal(minimumWidth() - 2 * statCardInset);
    QFont font = m_valueFont;
    qreal pixels = QFontInfo(m_valueFont).pixelSize();
    font.setPixelSize(int(pixels));
    while (pixels > statValueMinPixels && QFontMetricsF(font).horizontalAdvance(m_value->text()) > room) {
        pixels -= 1;
        font.setPixelSize(int(pixels));
    }
    m_value->setFont(font);
}

#include "moc_dashboard_stat_card.cpp"
