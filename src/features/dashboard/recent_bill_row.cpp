#include "features/dashboard/recent_bill_row.h"

#include "core/common/number_format.h"
#include "core/dashboard/recent_bill_summary.h"
#include "features/dashboard/payment_status_badge.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/label_factory.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int recentBillRadius = 12;

} // namespace

RecentBillRow::RecentBillRow(const AppTheme &theme, const RecentBillSummary &bill, bool openable, QWidget *parent)
    : QWidget(parent)
    , m_openable(openable)
    , m_title(createElidedLabel(bill.invoiceNumber, theme, {.role = AppTheme::BodyLarge}, this))
    , m_subtitle(createElidedLabel(bill.customerName.value_or(QStringLiteral("Walk-in customer")), theme,
                                   {.role = AppTheme::BodyMedium, .color = TextColor::Muted}, this))
    , m_total(createLabel(formatMoney(bill.grandTotal), theme, {.role = AppTheme::TitleSmall, .wordWrap = false}, this))
    , m_badge(new PaymentStatusBadge(theme, bill.paymentStatus, this))
    , m_fill(theme.colors().surface)
    , m_hoverFill(theme.colors().lightFill)
    , m_border(theme.colors().outlineVariant)
    , m_focus(theme.colors().primary)
{
    setObjectName(QStringLiteral("recentBillRow"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(16);
    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(m_title);
    text->addWidget(m_subtitle);
    row->addLayout(text, 1);
    auto *trailing = new QVBoxLayout;
    trailing->setSpacing(4);
    trailing->addStretch(1);
    trailing->addWidget(m_total, 0, Qt::AlignRight);
    trailing->addWidget(m_badge, 0, Qt::AlignRight);
    trailing->addStretch(1);
    row->addLayout(trailing);

    setAccessibleName(QStringList{m_title->fullText(), m_subtitle->fullText(), m_total->text(), m_badge->text()}.join(
        QStringLiteral(", ")));
    if (m_openable) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAccessibleDescription(QStringLiteral("Opens the invoice"));
    }
}

void RecentBillRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool focused = m_openable && hasFocus();
    painter.setPen(QPen(focused ? m_focus : m_border, focused ? 2 : 1));
    painter.setBrush(m_openable && m_hovered ? m_hoverFill : m_fill);
    const qreal edge = focused ? 1 : 0.5;
    painter.drawRoundedRect(QRectF(rect()).adjusted(edge, edge, -edge, -edge), recentBillRadius, recentBillRadius);
}

void RecentBillRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_openable && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT opened();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void RecentBillRow::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (m_openable && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        Q_EMIT opened();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RecentBillRow::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void RecentBillRow::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

#include "moc_recent_bill_row.cpp"
