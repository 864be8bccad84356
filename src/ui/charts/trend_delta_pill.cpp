#include "ui/charts/trend_delta_pill.h"

#include "core/common/number_format.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/style_tweaks.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr int kPadX = 8;
constexpr int kPadY = 4;
constexpr int kIcon = 14;
constexpr int kIconGap = 2;
constexpr double kFlatBelow = 0.05;

} // namespace

TrendDeltaPill::TrendDeltaPill(const AppTheme &theme, QWidget *parent)
    : QWidget(parent)
    , m_font(withWeight(theme.font(AppTheme::LabelSmall), 700))
    , m_flat(theme.colors().mutedText)
    , m_flatFill(theme.colors().lightFill)
    , m_up(theme.semanticColors().success)
    , m_upFill(theme.semanticColors().successContainer)
    , m_down(theme.colors().error)
    , m_downFill(theme.colors().errorContainer.isValid() ? theme.colors().errorContainer : theme.colors().error)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    hide();
}

void TrendDeltaPill::setChange(std::optional<double> percent)
{
    m_change = percent;
    setVisible(m_change.has_value());
    updateGeometry();
    update();
}

TrendDeltaPill::Direction TrendDeltaPill::direction() const
{
    if (!m_change || std::fabs(*m_change) < kFlatBelow)
        return Direction::Flat;
    return *m_change > 0 ? Direction::Up : Direction::Down;
}

QString TrendDeltaPill::text() const
{
    if (!m_change)
        return QString();
    return formatDecimal(std::fabs(*m_change), 1) + QLatin1Char('%');
}

QColor TrendDeltaPill::foreground() const
{
    switch (direction()) {
    case Direction::Up:
        return m_up;
    case Direction::Down:
        return m_down;
    case Direction::Flat:
        break;
    }
    return m_flat;
}

QColor TrendDeltaPill::background() const
{
    switch (direction()) {
    case Direction::Up:
        return m_upFill;
    case Direction::Down:
        return m_downFill;
    case Direction::Flat:
        break;
    }
    return m_flatFill;
}

QSize TrendDeltaPill::sizeHint() const
{
    if (!m_change)
        return QSize(0, 0);
    const QFontMetrics metrics(m_font);
    return QSize(kPadX + kIcon + kIconGap + metrics.horizontalAdvance(text()) + kPadX,
                 kPadY + std::max(kIcon, metrics.height()) + kPadY);
}

void TrendDeltaPill::paintEvent(QPaintEvent *)
{
    if (!m_change)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    const qreal radius = box.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(background());
    painter.drawRoundedRect(box, radius, radius);

    const QColor color = foreground();
    const QRectF icon(kPadX, (box.height() - kIcon) / 2, kIcon, kIcon);
    static const QString icons[] = {QStringLiteral("horizontal_rule"), QStringLiteral("arrow_upward"),
                                    QStringLiteral("arrow_downward")};
    AppIcons::paint(&painter, icon, icons[int(direction())], color);
    painter.setFont(m_font);
    painter.setPen(color);
    painter.drawText(QRectF(icon.right() + kIconGap, 0, box.width() - icon.right() - kIconGap - kPadX, box.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
}

#include "moc_trend_delta_pill.cpp"
