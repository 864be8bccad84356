#include "features/purchase_orders/purchase_order_card.h"

#include "core/common/date_text.h"
#include "core/common/ist_time.h"
#include "ui/widgets/label_factory.h"
#include "core/common/number_format.h"
#include "ui/theme/app_card.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

PurchaseOrderCard::PurchaseOrderCard(const AppTheme &theme, const PurchaseListItem &order, Action onConvert,
                                     Action onDelete, QWidget *parent)
    : QWidget(parent)
    , m_content(new QWidget)
{
    setObjectName(QStringLiteral("purchaseOrderCard"));
    const bool converted = order.convertedToPurchaseId.has_value();
    auto *row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *details = new QVBoxLayout;
    details->setSpacing(4);
    QLabel *title = createLabel(titleOf(order), theme, {.role = AppTheme::TitleMedium}, m_content);
    title->setObjectName(QStringLiteral("purchaseOrderTitle"));
    details->addWidget(title);
    const QString state = converted ? QStringLiteral(" · Converted to a purchase") : QStringLiteral(" · Pending");
    m_subtitle = createLabel(order.supplierName + QStringLiteral(" · ") + formatMoney(order.grandTotal)
                                 + QStringLiteral(" · ") + shortDateText(istDate(order.purchaseDate)) + state,
                             theme, {.role = AppTheme::BodyMedium, .color = TextColor::Muted}, m_content);
    m_subtitle->setObjectName(QStringLiteral("purchaseOrderSubtitle"));
    details->addWidget(m_subtitle);
    row->addLayout(details, 1);

    if (converted) {
        auto *check = new QLabel(m_content);
        check->setObjectName(QStringLiteral("convertedIcon"));
        check->setPixmap(AppIcons::pixmap(QStringLiteral("check_circle"), 22, theme.colors().primary,
                                          AppIcons::Style::Filled, devicePixelRatioF()));
        check->setAccessibleName(QStringLiteral("Converted"));
        row->addWidget(check, 0, Qt::AlignVCenter);
    } else {
        if (onConvert)
            m_convert = addButton(QStringLiteral("local_shipping"), QStringLiteral("convertButton"),
                                  QStringLiteral("Convert to purchase"), theme.colors().mutedText, std::move(onConvert));
        if (onDelete) {
            m_delete = addButton(QStringLiteral("delete"), QStringLiteral("deleteButton"), QString(),
                                 theme.colors().error, std::move(onDelete));
            m_delete->setAccessibleName(QStringLiteral("Delete"));
        }
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppCard(theme, m_content));
}

QString PurchaseOrderCard::titleOf(const PurchaseListItem &order)
{
    return order.referenceNumber && !order.referenceNumber->isEmpty() ? *order.referenceNumber : order.supplierName;
}

void PurchaseOrderCard::setBusy(bool busy)
{
    for (QToolButton *button : {m_convert, m_delete}) {
        if (button)
            button->setEnabled(!busy);
    }
}

QToolButton *PurchaseOrderCard::addButton(const QString &icon, const QString &name, const QString &toolTip,
                                          const QColor &color, Action action)
{
    auto *button = new QToolButton(m_content);
    button->setObjectName(name);
    button->setIcon(AppIcons::icon(icon, color, AppIcons::Style::Outlined));
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    connect(button, &QToolButton::clicked, this, [action] { action(); });
    static_cast<QHBoxLayout *>(m_content->layout())->addWidget(button, 0, Qt::AlignVCenter);
    return button;
}

#include "moc_purchase_order_card.cpp"
