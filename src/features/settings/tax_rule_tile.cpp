#include "features/settings/tax_rule_tile.h"

#include "core/common/number_format.h"
#include "core/tax/tax_controller.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/label_factory.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString labelOfCategory(const std::optional<QString> &id, const TaxController &controller)
{
    if (id) {
        for (const CategoryOption &option : controller.categoryOptions()) {
            if (option.id == *id)
                return option.label;
        }
    }
    return QStringLiteral("unknown");
}

QString nameOfGroup(const std::optional<QString> &id, const TaxController &controller)
{
    if (id) {
        for (const TaxGroup &group : controller.groups()) {
            if (group.id == *id)
                return group.name;
        }
    }
    return QStringLiteral("unknown");
}

bool taxRuleHasLabel(const TaxRule &rule)
{
    return rule.name && !rule.name->isEmpty();
}

} // namespace

TaxRuleTile::TaxRuleTile(const AppTheme &theme, const TaxRule &rule, const TaxController &controller, bool removable,
                         QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("taxRuleTile"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = createLabel(title(rule, controller), theme, {.role = AppTheme::BodyLarge}, this);
    m_title->setObjectName(QStringLiteral("ruleTitle"));
    texts->addWidget(m_title);
    m_subtitle = createLabel(subtitle(rule, controller), theme,
                             {.role = AppTheme::BodyMedium, .color = TextColor::Muted}, this);
    m_subtitle->setObjectName(QStringLiteral("ruleSubtitle"));
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    if (removable) {
        m_bin = new QToolButton(this);
        m_bin->setObjectName(QStringLiteral("deleteRuleButton"));
        m_bin->setIcon(AppIcons::icon(QStringLiteral("delete"), theme.colors().error, AppIcons::Style::Outlined));
        m_bin->setIconSize(QSize(22, 22));
        m_bin->setAutoRaise(true);
        m_bin->setToolTip(QStringLiteral("Delete"));
        m_bin->setAccessibleName(QStringLiteral("Delete ") + m_title->text());
        connect(m_bin, &QToolButton::clicked, this, &TaxRuleTile::deleteRequested);
        row->addWidget(m_bin, 0, Qt::AlignVCenter);
    }
}

QString TaxRuleTile::scopeLabel(const TaxRule &rule, const TaxController &controller)
{
    if (rule.scope == TaxScope::storeDefault)
        return QStringLiteral("Store default");
    if (rule.scope == TaxScope::category)
        return QStringLiteral("Category: ") + labelOfCategory(rule.categoryId, controller);
    if (rule.scope == TaxScope::product)
        return rule.productName ? QStringLiteral("Product override: ") + *rule.productName
                                : QStringLiteral("Product override");
    if (rule.scope == TaxScope::group)
        return QStringLiteral("Tax group: ") + nameOfGroup(rule.taxGroupId, controller);
    return rule.scope;
}

QString TaxRuleTile::title(const TaxRule &rule, const TaxController &controller)
{
    return taxRuleHasLabel(rule) ? *rule.name : scopeLabel(rule, controller);
}

QString TaxRuleTile::subtitle(const TaxRule &rule, const TaxController &controller)
{
    const QString rates = QStringLiteral("CGST %1% · SGST %2% · IGST %3%")
                              .arg(formatShortestDecimal(rule.cgstPercent), formatShortestDecimal(rule.sgstPercent),
                                   formatShortestDecimal(rule.igstPercent));
    return taxRuleHasLabel(rule) ? scopeLabel(rule, controller) + QStringLiteral(" · ") + rates : rates;
}

QString TaxRuleTile::titleText() const
{
    return m_title->text();
}

QString TaxRuleTile::subtitleText() const
{
    return m_subtitle->text();
}

void TaxRuleTile::setDeleting(bool deleting)
{
    if (m_bin)
        m_bin->setEnabled(!deleting);
}

#include "moc_tax_rule_tile.cpp"
