#include "features/products/product_tax_line.h"

#include "core/auth/auth_controller.h"
#include "core/common/number_format.h"
#include "core/common/user_error_text.h"
#include "ui/theme/app_theme.h"

#include <QPointer>

namespace {

QString sourceText(const TaxRule &rule, const QList<CategoryOption> &categories)
{
    if (rule.scope == TaxScope::storeDefault)
        return QStringLiteral("Store default");
    if (rule.scope == TaxScope::product)
        return QStringLiteral("Product override");
    if (rule.scope == TaxScope::group)
        return QStringLiteral("Tax group rule");
    if (rule.scope == TaxScope::category) {
        for (const CategoryOption &option : categories) {
            if (rule.categoryId && option.id == *rule.categoryId)
                return QStringLiteral("Category: ") + option.label;
        }
        return QStringLiteral("Category rule");
    }
    return rule.scope;
}

} // namespace

ProductTaxLine::ProductTaxLine(AuthController &auth, TaxRepository taxes, const AppTheme &theme, QWidget *parent)
    : QLabel(parent)
    , m_auth(auth)
    , m_taxes(std::move(taxes))
{
    setObjectName(QStringLiteral("productGstRate"));
    setFont(theme.font(AppTheme::BodyMedium));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAccessibleName(QStringLiteral("GST rate"));
}

QString ProductTaxLine::text(const ApplicableTaxRule &applicable, const QList<CategoryOption> &categories)
{
    const QString rate = QStringLiteral("GST ") + formatRate(applicable.gstPercent()) + QStringLiteral(" · ");
    if (!applicable.rule)
        return rate + QStringLiteral("No tax rule applies");
    return rate + sourceText(*applicable.rule, categories);
}

QCoro::Task<> ProductTaxLine::load(std::optional<QString> productId, std::optional<QString> categoryId)
{
    QPointer<ProductTaxLine> guard(this);
    const RequestGeneration::Token read = m_reads.next();
    setText(QStringLiteral("GST: reading the tax rules…"));
    const TaxRepository taxes = m_taxes;
    std::optional<ApplicableTaxRule> applicable;
    QString failure;
    try {
        const auto ask = [taxes, productId, categoryId](QString token) {
            return taxes.applicableRule(token, productId, categoryId, std::nullopt);
        };
        applicable = co_await m_auth.authorizedRequest(ask);
    } catch (...) {
        failure = userErrorText(std::current_exception());
    }
    if (!guard || !m_reads.isCurrent(read))
        co_return;
    setText(applicable ? text(*applicable, m_categories)
                       : QStringLiteral("GST rate could not be read. ") + failure);
}

#include "moc_product_tax_line.cpp"
