/*
 * Shows one labelled balance on a card and, when given an action, works as a button. The
 * constructor builds the card and finishes with setAmount(0), so the tile has both visible and
 * spoken text before real figures arrive. Later calls to setAmount refresh the two together. Mouse
 * and keyboard handlers run the same callback, and an empty callback leaves the tile as a plain
 * figure.
 */
#include "features/accounts/summary_tile.h"

#include "ui/widgets/figure_stop.h"
#include "ui/widgets/label_factory.h"
#include "ui/theme/app_card.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "features/accounts/account_screen_support.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>

SummaryTile::SummaryTile(const AppTheme &theme, const QString &label, const QString &icon,
                         std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_onTap(std::move(onTap))
    , m_stop(new FigureStop(this))
    , m_ring(theme.colors().primary)
{
    setObjectName(QStringLiteral("summaryTile"));
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *iconLabel = new QLabel(content);
    // The pixmap is rendered once, for the pixel ratio the widget has at construction.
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
    // Room for the focus ring around the card.
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(new AppCard(theme, content));
    // Must come before setAmount(0), which passes the accessible description on to the focus stop.
    if (m_onTap) {
        setCursor(Qt::PointingHandCursor);
        setAccessibleDescription(QStringLiteral("Opens its accounts"));
    }
    setAmount(0);
}

// The bold font is saved and put back because showMoney styles the label for a text role. The
// spoken text is taken from the label itself, so what is heard matches what is seen: "Cash"
// showing ₹500.00 is heard as "Cash: ₹500.00".
void SummaryTile::setAmount(double amount)
{
    const QFont bold = m_amount->font();
    showMoney(m_amount, amount, AppTheme::TitleMedium, TextColor::Role);
    m_amount->setFont(bold);
    m_stop->say(m_label + QStringLiteral(": ") + m_amount->text(), accessibleDescription());
}

// The ring belongs in the 3-pixel margin, since the card is a child widget and paints over
// whatever the tile draws beneath it.
void SummaryTile::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    FigureStop::paintRing(this, m_ring);
}

void SummaryTile::keyPressEvent(QKeyEvent *event)
{
    // The keyboard opens what a click opens.
    const int key = event->key();
    if (m_onTap && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        m_onTap();
        // A handled key stops here; passing it to QWidget would let it travel on to the parent.
        return;
    }
    QWidget::keyPressEvent(event);
}

void SummaryTile::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the tile does nothing, so a press can be cancelled by dragging away.
    if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_onTap();
    QWidget::mouseReleaseEvent(event);
}

#include "moc_summary_tile.cpp"
