/*
 * Lays out one cart line and passes its edits straight to the cart controller. Values come in
 * through setLine, which also records the line's index; typing or pressing remove sends that index
 * back with the new value. The row keeps no copy of the line, so it shows changes only when
 * setLine is called again.
 */
#include "features/quotations/quotation_cart_row.h"

#include "core/common/label_factory.h"
#include "core/common/number_format.h"
#include "core/quotations/quotation_cart_controller.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/widgets/synced_text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

// Until setLine is called the index is -1, so a row needs its line before the user can reach it.
QuotationCartRow::QuotationCartRow(const AppTheme &theme, QuotationCartController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(&controller)
{
    setObjectName(QStringLiteral("quotationCartRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    m_name = createLabel(QString(), theme, {.role = AppTheme::BodyMedium}, this);
    m_name->setObjectName(QStringLiteral("cartProductName"));
    row->addWidget(m_name, 1);

    m_quantity = new SyncedTextField(theme, QStringLiteral("Qty"), QString(), this);
    m_quantity->setObjectName(QStringLiteral("cartQuantityField"));
    m_quantity->setKeyboard(SyncedTextField::Keyboard::Decimal);
    m_quantity->setDense(true);
    m_quantity->setFixedWidth(72);
    // The index is read when the user types, not when the connection is made, so edits follow a
    // row that setLine has moved. Text that does not parse, such as a cleared field, is sent as
    // quantity 0.
    connect(m_quantity, &SyncedTextField::textEdited, this, [this](const QString &text) {
        // The QPointer turns null if the controller is destroyed first; edits are then dropped.
        if (m_controller)
            m_controller->updateQuantity(m_index, parseDecimal(text.trimmed()).value_or(0));
    });
    row->addWidget(m_quantity);

    m_discount = new SyncedTextField(theme, QStringLiteral("Disc %"), QString(), this);
    m_discount->setObjectName(QStringLiteral("cartDiscountField"));
    m_discount->setKeyboard(SyncedTextField::Keyboard::Decimal);
    m_discount->setDense(true);
    m_discount->setFixedWidth(80);
    // Here a failed parse is passed on as no value rather than 0, so clearing the field removes
    // the discount.
    connect(m_discount, &SyncedTextField::textEdited, this, [this](const QString &text) {
        if (m_controller)
            m_controller->updateItemDiscount(m_index, parseDecimal(text.trimmed()));
    });
    row->addWidget(m_discount);

    m_amount = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .wordWrap = false}, this);
    m_amount->setObjectName(QStringLiteral("cartLineAmount"));
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Fixed widths for the fields and the amount keep the columns aligned from row to row; the
    // name takes what is left.
    m_amount->setFixedWidth(76);
    row->addWidget(m_amount);

    m_remove = new QToolButton(this);
    m_remove->setObjectName(QStringLiteral("cartRemoveButton"));
    m_remove->setIcon(AppIcons::icon(QStringLiteral("close"), theme.colors().error));
    m_remove->setAccessibleName(QStringLiteral("Remove"));
    connect(m_remove, &QToolButton::clicked, this, [this] {
        if (m_controller)
            m_controller->removeFromCart(m_index);
    });
    row->addWidget(m_remove);
}

void QuotationCartRow::setLine(int index, const CartLine &line)
{
    m_index = index;
    m_name->setText(line.productName);
    m_quantity->setValue(formatShortestDecimal(line.quantity));
    // No discount shows as an empty field, the counterpart of what clearing the field sends.
    m_discount->setValue(line.itemDiscountPercent ? formatShortestDecimal(*line.itemDiscountPercent) : QString());
    // The controller's static function works out the amount, so the row has no pricing rule of its
    // own.
    m_amount->setText(formatMoney(QuotationCartController::lineAmount(line)));
}

void QuotationCartRow::setEditable(bool editable)
{
    // The list type is spelled out because the pointers have different classes, from which no
    // common type would be deduced.
    for (QWidget *part : std::initializer_list<QWidget *>{m_quantity, m_discount, m_remove})
        part->setEnabled(editable);
}

#include "moc_quotation_cart_row.cpp"
