#include "features/shared/purchase_cart_row.h"

#include "ui/widgets/label_factory.h"
#include "core/common/number_format.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/row_names.h"
#include "ui/widgets/synced_text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct FieldColumn {
    PurchaseLineField field;
    const char *label;
    const char *name;
    int width;
};

constexpr FieldColumn fieldColumns[] = {
    {PurchaseLineField::quantity, "Qty", "quantityField", PurchaseCartRow::kQuantityWidth},
    {PurchaseLineField::rate, "Rate ₹", "rateField", PurchaseCartRow::kRateWidth},
    {PurchaseLineField::cgstPercent, "CGST %", "cgstField", PurchaseCartRow::kPercentWidth},
    {PurchaseLineField::sgstPercent, "SGST %", "sgstField", PurchaseCartRow::kPercentWidth},
    {PurchaseLineField::igstPercent, "IGST %", "igstField", PurchaseCartRow::kPercentWidth},
};

double valueOf(const PurchaseCartLine &line, PurchaseLineField field)
{
    switch (field) {
    case PurchaseLineField::quantity:
        return line.quantity;
    case PurchaseLineField::rate:
        return line.purchaseRate;
    case PurchaseLineField::cgstPercent:
        return line.cgstPercent;
    case PurchaseLineField::sgstPercent:
        return line.sgstPercent;
    case PurchaseLineField::igstPercent:
        return line.igstPercent;
    }
    return 0;
}

QString problemText(PurchaseLineField field)
{
    for (const FieldColumn &entry : fieldColumns) {
        if (entry.field == field)
            return QString::fromUtf8(entry.label) + QStringLiteral(" is not a number.");
    }
    return {};
}

} // namespace

PurchaseCartRow::PurchaseCartRow(const AppTheme &theme, const PurchaseCartLine &line, QWidget *parent)
    : QWidget(parent)
    , m_productId(line.productId)
{
    setObjectName(QStringLiteral("purchaseCartRow"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    column->addLayout(row);

    QLabel *name = createLabel(line.productName, theme, {.role = AppTheme::BodyMedium}, this);
    name->setObjectName(QStringLiteral("productName"));
    name->setFixedWidth(kNameWidth);
    row->addWidget(name);
    for (const FieldColumn &entry : fieldColumns) {
        auto *field = new SyncedTextField(theme, QString::fromUtf8(entry.label),
                                          formatShortestDecimal(valueOf(line, entry.field)), this);
        field->setObjectName(QLatin1String(entry.name));
        field->setKeyboard(SyncedTextField::Keyboard::Decimal);
        field->setDense(true);
        field->setFixedWidth(entry.width);
        field->setRowName(line.productName);
        const PurchaseLineField which = entry.field;
        connect(field, &SyncedTextField::textEdited, this,
                [this, which](const QString &text) { Q_EMIT fieldEdited(which, text); });
        m_fields[std::size_t(entry.field)] = field;
        row->addWidget(field);
    }
    m_total = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .wordWrap = false}, this);
    m_total->setObjectName(QStringLiteral("lineTotal"));
    m_total->setFixedWidth(kTotalWidth);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_total);
    m_remove = new QToolButton(this);
    m_remove->setObjectName(QStringLiteral("removeLine"));
    m_remove->setAccessibleName(nameInRow(QStringLiteral("Remove"), line.productName));
    m_remove->setToolTip(QStringLiteral("Remove"));
    m_remove->setIcon(AppIcons::icon(QStringLiteral("close"), theme.colors().error));
    m_remove->setIconSize(QSize(18, 18));
    connect(m_remove, &QToolButton::clicked, this, &PurchaseCartRow::removeRequested);
    row->addWidget(m_remove);
    row->addStretch(1);

    m_problem = createLabel(QString(), theme, {.role = AppTheme::BodySmall, .color = TextColor::Error}, this);
    m_problem->setObjectName(QStringLiteral("lineProblem"));
    m_problem->setContentsMargins(kNameWidth + 8, 0, 0, 0);
    m_problem->hide();
    column->addWidget(m_problem);
    m_total->setText(formatMoney(line.estimatedTotal()));
}

void PurchaseCartRow::showLine(int index, const PurchaseCartController &cart)
{
    const PurchaseCartLine &line = cart.cart().at(index);
    // Text that is not a number comes first; then what the line may not send.
    const std::optional<InputLimits::FieldProblem> limit = cart.lineProblem(index);
    QStringList problems;
    for (const FieldColumn &entry : fieldColumns) {
        SyncedTextField *field = m_fields[std::size_t(entry.field)];
        const bool unreadable = cart.isUnreadable(m_productId, entry.field);
        if (unreadable)
            problems.append(problemText(entry.field));
        else
            field->setValue(formatShortestDecimal(valueOf(line, entry.field)));
        const bool percent = entry.field != PurchaseLineField::quantity && entry.field != PurchaseLineField::rate;
        const QString limitField =
            percent ? QStringLiteral("GST") : QString::fromUtf8(entry.label).section(QLatin1Char(' '), 0, 0);
        const bool marked = unreadable || (limit && limit->field == limitField);
        describeIfChanged(field->lineEdit(), marked && !unreadable ? limit->problem : QString());
        if (field->lineEdit()->property("error").toBool() != marked) {
            field->lineEdit()->setProperty("error", marked);
            field->lineEdit()->style()->unpolish(field->lineEdit());
            field->lineEdit()->style()->polish(field->lineEdit());
        }
    }
    if (problems.isEmpty() && limit)
        problems.append(limit->text());
    const QString problem = problems.join(QLatin1Char(' '));
    if (m_problem->text() != problem) {
        m_problem->setText(problem);
        m_problem->setVisible(!problem.isEmpty());
    }
    const QString total = formatMoney(line.estimatedTotal());
    if (m_total->text() != total)
        m_total->setText(total);
}

#include "moc_purchase_cart_row.cpp"
