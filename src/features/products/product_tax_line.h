#pragma once

#include "core/categories/category_option.h"
#include "core/common/request_generation.h"
#include "core/tax/tax_repository.h"

#include <QLabel>
#include <QList>

#include <qcorotask.h>

#include <optional>

class AppTheme;
class AuthController;

// The GST rate a product is taxed at and where it comes from, as the back-end's tax rules decide
// for the product as saved or as a form describes it: "GST 18% · Store default". Read-only: the
// rate is set by the rules in Settings. Only the latest of overlapping reads lands; a failed read
// says so, never an old rate.
class ProductTaxLine : public QLabel {
    Q_OBJECT
public:
    ProductTaxLine(AuthController &auth, TaxRepository taxes, const AppTheme &theme, QWidget *parent = nullptr);

    // The labels that name a category rule ("Food > Snacks"); without one a category rule reads
    // "Category rule".
    void setCategoryOptions(QList<CategoryOption> options) { m_categories = std::move(options); }

    // Reads the rule for the product with that id (none: not yet saved), filed under categoryId
    // when given (empty: no category). Never raises.
    QCoro::Task<> load(std::optional<QString> productId, std::optional<QString> categoryId);

    // "GST 5% · Product override", "GST 12% · Category: Food > Snacks", "GST 18% · Tax group rule",
    // "GST 18% · Store default", "GST 0% · No tax rule applies"; an unknown scope as sent.
    static QString text(const ApplicableTaxRule &applicable, const QList<CategoryOption> &categories);

private:
    AuthController &m_auth;
    TaxRepository m_taxes;
    RequestGeneration m_reads;
    QList<CategoryOption> m_categories;
};
