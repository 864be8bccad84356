#pragma once

#include "core/categories/category_models.h"
#include "core/tax/product_tax_rate.h"
#include "core/tax/tax_repository.h"

#include <QList>
#include <QWidget>

#include <qcorotask.h>

#include <optional>

class AppTheme;
class AuthController;
class QLabel;

// The GST rate a product's bill lines will be charged and where it comes from, read-only: rates
// are set by the tax rules in Settings. A Tab stop of its own, heard as "GST rate" and the rate. The store's rules (and its tax groups, when the product
// carries one) are read the first time the line shows; a change of the product's category is
// worked out from the rules already read. A failed read says so instead of a rate.
class ProductTaxLine : public QWidget {
    Q_OBJECT
public:
    ProductTaxLine(AuthController &auth, TaxRepository taxes, ProductTaxTarget target, QList<Category> categoryTree,
                   const AppTheme &theme, QWidget *parent = nullptr);

    // Shown at once from the rules already read; nothing is asked again.
    void setTarget(ProductTaxTarget target);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The one read of the line's life. Never raises.
    QCoro::Task<> load();
    void refresh();

    AuthController &m_auth;
    TaxRepository m_taxes;
    ProductTaxTarget m_target;
    QList<Category> m_categoryTree;
    const AppTheme &m_theme;
    QLabel *m_label;

    bool m_started = false;
    bool m_loading = true;
    std::optional<QString> m_failure;
    QList<TaxRule> m_rules;
    QList<TaxGroup> m_groups;
};
