#include "features/billing/cart_row.h"

#include "core/billing/billing_controller.h"
#include "core/common/label_factory.h"
#include "core/common/number_format.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/widgets/synced_text_field.h"
#include "platform/ui/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int fieldWidth = 76;
constexpr int amountWidth = 90;

QString optionalShortText(std::optional<double> value)
{
    return value ? formatShortestDecimal(*value) : QString();
}

} // namespace

CartRow::CartRow(const AppTheme &theme, BillingController &controller, int index, QWidget *parent)
    : QFrame(parent)
    , m_controller(controller)
    , m_index(index)
{
    setObjectName(QStringLiteral("cartRow"));
    setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 8, 10);
    column->setSpacing(6);

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    m_name = createLabel(QString(), theme, {.role = AppTheme::TitleSmall}, this);
    m_name->setObjectName(QStringLiteral("cartRowName"));
    top->addWidget(m_name, 1);
    m_amount = createLabel(QString(), theme, {.role = AppTheme::TitleSmall, .wordWrap = false}, this);
    m_amount->setObjectName(QStringLiteral("cartRowAmount"));
    // A fixed size, so that a new amount relays out nothing around it.
    m_amount->setFixedSize(amountWidth, m_amount->fontMetrics().height());
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(m_amount);
    m_remove = new QToolButton(this);
    m_remove->setObjectName(QStringLiteral("cartRowRemove"));
    m_remove->setIcon(AppIcons::icon(QStringLiteral("close"), theme.colors().error));
    m_remove->setIconSize(QSize(18, 18));
    m_remove->setAutoRaise(true);
    m_remove->setToolTip(QStringLiteral("Remove"));
    m_remove->setAccessibleName(QStringLiteral("Remove"));
    connect(m_remove, &QToolButton::clicked, this, [this] { m_controller.removeFromCart(m_index); });
    top->addWidget(m_remove);
    column->addLayout(top);

    auto *fields = new FlowLayout(nullptr, 8, 4);
    static const std::array<QString, FieldCount> labels{
        QStringLiteral("Qty"),    QStringLiteral("Price"),  QStringLiteral("Disc %"), QStringLiteral("CGST %"),
        QStringLiteral("SGST %"), QStringLiteral("IGST %"), QStringLiteral("Cess %")};
    for (int i = 0; i < FieldCount; ++i) {
        auto *field = new SyncedTextField(theme, labels[i], QString(), this);
        field->setDense(true);
        field->setKeyboard(SyncedTextField::Keyboard::Decimal);
        field->setFixedWidth(fieldWidth);
        field->setAccessibleName(labels[i]);
        connect(field, &SyncedTextField::textEdited, this,
                [this, i](const QString &text) { onEdited(Field(i), text); });
        m_fields[i] = field;
        fields->addWidget(field);
    }
    column->addLayout(fields);
    sync();
}

void CartRow::sync()
{
    const QList<CartLine> &items = m_controller.items();
    if (m_index < 0 || m_index >= items.size())
        return;
    const CartLine &line = items[m_index];
    m_name->setText(line.productName);
    m_fields[Quantity]->setValue(formatShortestDecimal(line.quantity));
    m_fields[Price]->setValue(formatDecimal(line.unitPrice, 2));
    m_fields[Discount]->setValue(optionalShortText(line.itemDiscountPercent));
    m_fields[Cgst]->setValue(optionalShortText(m_controller.shownRate(m_index, TaxHead::cgst)));
    m_fields[Sgst]->setValue(optionalShortText(m_controller.shownRate(m_index, TaxHead::sgst)));
    m_fields[Igst]->setValue(optionalShortText(m_controller.shownRate(m_index, TaxHead::igst)));
    m_fields[Cess]->setValue(optionalShortText(line.cessPercentOverride));
    // Hidden, not cleared: the rates come back when the tax mode does.
    const bool taxed = m_controller.taxMode() != BillTaxMode::withoutGst;
    for (Field field : {Cgst, Sgst, Igst, Cess})
        m_fields[field]->setVisible(taxed);
    refreshAmount();
}

void CartRow::placeInFocusChainAfter(QWidget *previous)
{
    QWidget::setTabOrder(previous, m_remove);
    QWidget *before = m_remove;
    for (SyncedTextField *field : m_fields) {
        QWidget::setTabOrder(before, field->lineEdit());
        before = field->lineEdit();
    }
}

QWidget *CartRow::lastInFocusChain() const
{
    return m_fields[Cess]->lineEdit();
}

void CartRow::refreshAmount()
{
    const QList<CartLine> &items = m_controller.items();
    if (m_index < 0 || m_index >= items.size())
        return;
    const CartLine &line = items[m_index];
    const double gross = line.unitPrice * line.quantity;
    m_amount->setText(formatMoney(gross - gross * line.itemDiscountPercent.value_or(0) / 100));
}

void CartRow::onEdited(Field field, const QString &text)
{
    const std::optional<double> number = parseDecimal(text);
    switch (field) {
    case Quantity:
        m_controller.updateQuantity(m_index, number.value_or(0));
        break;
    case Price:
        if (m_index >= 0 && m_index < m_controller.items().size())
            m_controller.updateUnitPrice(m_index, number.value_or(m_controller.items()[m_index].unitPrice));
        break;
    case Discount:
        m_controller.updateItemDiscount(m_index, number);
        break;
    case Cgst:
        m_controller.updateItemRate(m_index, TaxHead::cgst, number);
        break;
    case Sgst:
        m_controller.updateItemRate(m_index, TaxHead::sgst, number);
        break;
    case Igst:
        m_controller.updateItemRate(m_index, TaxHead::igst, number);
        break;
    case Cess:
        m_controller.updateItemCessPercent(m_index, number);
        break;
    case FieldCount:
        break;
    }
    refreshAmount();
}

#include "moc_cart_row.cpp"
