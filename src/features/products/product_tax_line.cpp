/*
 * Shows one line of text that moves from reading to either a rate or a failure. The first show
 * event starts the read, and its results are kept for the widget's life. Every change, whether of
 * the target or of the read's outcome, ends in refresh, which works the text out afresh from the
 * stored state.
 */
#include "features/products/product_tax_line.h"

#include "core/auth/auth_controller.h"
#include "core/common/user_error_text.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/label_factory.h"
#include "ui/widgets/row_names.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

ProductTaxLine::ProductTaxLine(AuthController &auth, TaxRepository taxes, ProductTaxTarget target,
                               QList<Category> categoryTree, const AppTheme &theme, QWidget *parent)
    : QWidget(parent)
    , m_auth(auth)
    , m_taxes(std::move(taxes))
    , m_target(std::move(target))
    , m_categoryTree(std::move(categoryTree))
    , m_theme(theme)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Muted}, this);
    m_label->setObjectName(QStringLiteral("productGstRate"));
    m_label->setAccessibleName(QStringLiteral("GST rate"));
    // A Tab stop where it stands, so the keyboard reaches it and a screen reader hears the rate.
    m_label->setFocusPolicy(Qt::TabFocus);
    m_label->setProperty("readable", true);
    layout->addWidget(m_label);
    // Needs the label and the theme in place; as m_loading starts true, this puts up the reading
    // text.
    refresh();
}

void ProductTaxLine::setTarget(ProductTaxTarget target)
{
    // While the read is running this only stores the target; the refresh at the end of load then
    // uses the newest one.
    m_target = std::move(target);
    refresh();
}

void ProductTaxLine::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    // Set before the read starts, because show events come again whenever the widget is shown
    // anew. A failed read is not repeated either.
    m_started = true;
    (void)load();
}

QCoro::Task<> ProductTaxLine::load()
{
    QPointer<ProductTaxLine> guard(this);
    // The requests capture this copy rather than the widget, which may be destroyed while they
    // run.
    const TaxRepository taxes = m_taxes;
    const auto listRules = [taxes](QString token) { return taxes.listRules(token); };
    const auto listGroups = [taxes](QString token) { return taxes.listGroups(token); };
    // Decided once, from the target at the first show: a tax group that first arrives through
    // setTarget later would not have the groups read.
    const bool needsGroups = m_target.taxGroupId.has_value();
    QList<TaxRule> rules;
    QList<TaxGroup> groups;
    std::optional<QString> failure;
    try {
        rules = co_await m_auth.authorizedRequest(listRules);
        if (!guard)
            co_return;
        // Only a group rule is named by its group.
        if (needsGroups)
            groups = co_await m_auth.authorizedRequest(listGroups);
    } catch (...) {
        failure = userErrorText(std::current_exception());
    }
    // Also needed after a failure, since the widget can be gone by the time the exception arrives.
    if (!guard)
        co_return;
    m_loading = false;
    m_failure = failure;
    // Rules and groups are taken over together, so a failure on the second read leaves no
    // half-filled state.
    if (!failure) {
        m_rules = rules;
        m_groups = groups;
    }
    refresh();
}

void ProductTaxLine::refresh()
{
    QString shown;
    if (m_loading)
        shown = QStringLiteral("GST rate: reading the store's tax rules…");
    else if (m_failure)
        shown = QStringLiteral("The GST rate could not be read: ") + *m_failure;
    else
        shown = ProductTaxRate::resolve(m_rules, m_target, m_categoryTree).text(m_categoryTree, m_groups);
    m_label->setText(shown);
    describeIfChanged(m_label, shown);
    // Applied on every refresh because the colour depends on the outcome: error for a failed read,
    // muted otherwise.
    m_theme.applyTextRole(m_label, AppTheme::BodyMedium,
                          resolveTextColor(m_theme, AppTheme::BodyMedium, m_failure ? TextColor::Error : TextColor::Muted));
}

#include "moc_product_tax_line.cpp"
