#include "features/accounts/summary_tile.h"

#include "ui/widgets/label_factory.h"
#include "ui/theme/app_card.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "features/accounts/account_screen_support.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

SummaryTile::SummaryTile(const AppTheme &theme, const QString &label, const QString &icon,
                         std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("summaryTile"));
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *iconLabel = new QLabel(content);
    iconLabel->setPixmap(AppIcons::pixmap(icon, AppTheme::kIconSize, theme.colors().primary,
                                          icon == QLatin1String("receipt_long") ? AppIcons::Style::Outlined
                                                                                : AppIcons::Style::Filled,
                                          devicePixelRatioF()));
    row->addWidget(iconLabel);
    row->addWidget(createLabel(label, theme, {.role = AppTheme::BodyMedium, .wordWrap = false}, content), 1);
    m_amount = new QLabel(content);
    m_amount->setObjectName(QStringLiteral("tileAmount"));
    QFont bold = theme.font(AppTheme::TitleMedium);
    bold.setBold(true);
    m_amount->setFont(bold);
    row->addWidget(m_amount);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppCard(theme, content));
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    setAmount(0);
}

void SummaryTile::setAmount(double amount)
{
    const QFont bold = m_amount->font();
    showMoney(m_amount, amount, AppTheme::TitleMedium, TextColor::Role);
    m_amount->setFont(bold);
}

void SummaryTile::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_onTap();
    QWidget::mouseReleaseEvent(event);
}

#include "moc_summary_tile.cpp"
