#include "ui/shell/offline_barrier.h"

#include "ui/widgets/label_factory.h"
#include "ui/layout/circular_progress_indicator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr qreal coverOpacity = 0.94;
constexpr int badgeSize = 88;
constexpr int badgeIconSize = 44;
constexpr int barrierSpinnerSize = 24;
constexpr int textMaxWidth = 420;

// The Wi-Fi-off icon in a faint white circle.
QPixmap badge(qreal devicePixelRatio)
{
    QPixmap pixmap(QSize(badgeSize, badgeSize) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor circle(Qt::white);
    circle.setAlphaF(0.1);
    painter.setBrush(circle);
    painter.drawEllipse(QRectF(0, 0, badgeSize, badgeSize));
    const qreal inset = (badgeSize - badgeIconSize) / 2.0;
    AppIcons::paint(&painter, QRectF(inset, inset, badgeIconSize, badgeIconSize), QStringLiteral("wifi_off"),
                    Qt::white);
    return pixmap;
}

QLabel *centredText(const QString &text, const AppTheme &theme, AppTheme::TextRole role, TextColor color,
                    QWidget *parent)
{
    QLabel *label = createLabel(text, theme, {.role = role, .color = color, .proportionalFigures = true}, parent);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

} // namespace

OfflineBarrier::OfflineBarrier(const AppTheme &theme, QWidget *parent)
    : QWidget(parent)
    , m_cover(theme.colors().ink)
    , m_badge(nullptr)
{
    m_cover.setAlphaF(coverOpacity);
    // Clicks and wheel turns end here and never reach what lies beneath.
    setAttribute(Qt::WA_NoMousePropagation);

    // The message column: as wide as the window allows, at most textMaxWidth, centred.
    auto *column = new QWidget(this);
    column->setMaximumWidth(textMaxWidth);

    // The badge is drawn when the barrier first shows: its icon face need not load at start-up.
    m_badge = new QLabel(column);
    m_badge->setFixedHeight(badgeSize);
    m_badge->setAlignment(Qt::AlignHCenter);

    QLabel *title =
        centredText(QStringLiteral("No internet connection"), theme, AppTheme::TitleLarge, TextColor::OnInk, column);
    QLabel *message = centredText(QStringLiteral("We'll reconnect automatically as soon as you're back online."),
                                  theme, AppTheme::BodyMedium, TextColor::OnInkMuted, column);

    auto *spinner = new CircularProgressIndicator(Qt::white, column);
    spinner->setFixedSize(barrierSpinnerSize, barrierSpinnerSize);

    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_badge);
    layout->addSpacing(20);
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addWidget(message);
    layout->addSpacing(24);
    layout->addWidget(spinner, 0, Qt::AlignHCenter);

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(column, 1000);
    row->addStretch(1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);
}

void OfflineBarrier::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_cover);
}

void OfflineBarrier::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_badge->pixmap().isNull())
        m_badge->setPixmap(badge(devicePixelRatioF()));
}

#include "moc_offline_barrier.cpp"
