#include "features/shared/new_product_price_dialog.h"

#include "ui/widgets/label_factory.h"
#include "core/common/input_limits.h"
#include "core/common/number_format.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/literal_text.h"
#include "platform/ui/navigator.h"
#include "ui/widgets/unsaved_input_guard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int priceDialogWidth = 360;

AppTextField *priceField(const AppTheme &theme, const QString &label, const QString &name, QWidget *parent)
{
    auto *field = new AppTextField(theme, label, parent);
    field->setObjectName(name);
    field->lineEdit()->setObjectName(name);
    field->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return field;
}

} // namespace

NewProductPriceDialog::NewProductPriceDialog(const AppTheme &theme, const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_purchasePrice(priceField(theme, QStringLiteral("Purchase price"), QStringLiteral("newProductPurchasePrice"), this))
    , m_sellingPrice(priceField(theme, QStringLiteral("Selling price"), QStringLiteral("newProductSellingPrice"), this))
{
    setObjectName(QStringLiteral("newProductPriceDialog"));
    setFixedWidth(priceDialogWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);
    layout->addWidget(createLabel(QStringLiteral("New product: ") + name, theme,
                                  {.role = AppTheme::HeadlineSmall, .proportionalFigures = true}, this));
    layout->addWidget(m_purchasePrice);
    layout->addWidget(m_sellingPrice);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("newProductCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { Navigator::popRoute(this); });
    auto *create = new QPushButton(literalText(QStringLiteral("Create & add")), this);
    create->setDefault(true);
    create->setObjectName(QStringLiteral("newProductCreate"));
    create->setAutoDefault(false);
    connect(create, &QPushButton::clicked, this, &NewProductPriceDialog::confirm);
    buttons->addWidget(cancel);
    buttons->addWidget(create);
    layout->addLayout(buttons);
    // What is typed here is asked about before Escape throws it away.
    new UnsavedInputGuard(this);
}

void NewProductPriceDialog::confirm()
{
    // Each field says what is wrong with it; 0 stands for a price not known yet.
    const auto read = [](AppTextField *field) -> std::optional<double> {
        const std::optional<double> value = parseDecimal(field->text().trimmed());
        const std::optional<QString> problem = value
            ? InputLimits::numberProblem(*value, InputLimits::NumberKind::balance)
            : std::optional<QString>(QStringLiteral("Enter a number"));
        field->setErrorText(problem.value_or(QString()));
        return problem ? std::nullopt : value;
    };
    const std::optional<double> purchasePrice = read(m_purchasePrice);
    const std::optional<double> sellingPrice = read(m_sellingPrice);
    if (!purchasePrice || !sellingPrice)
        return;
    Navigator::popRoute(this, QVariant::fromValue(NewProductPrice{*purchasePrice, *sellingPrice}));
}

QCoro::Task<std::optional<NewProductPrice>> askNewProductPrice(const QWidget *context, QString name)
{
    auto *dialog = new NewProductPriceDialog(AppTheme::current(), name);
    const Navigator::Result answer = co_await showAppDialog(context, dialog);
    if (!answer || !answer->canConvert<NewProductPrice>())
        co_return std::nullopt;
    co_return answer->value<NewProductPrice>();
}

#include "moc_new_product_price_dialog.cpp"
