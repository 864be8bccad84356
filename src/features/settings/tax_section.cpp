#include "features/settings/tax_section.h"

#include "core/api/idempotency_key.h"
#include "core/common/user_error_text.h"
#include "core/organization/organization_controller.h"
#include "core/permissions/permission_map.h"
#include "core/session/store_session.h"
#include "core/tax/tax_controller.h"
#include "features/settings/name_entry_dialog.h"
#include "features/settings/removable_chip.h"
#include "features/settings/section_card.h"
#include "features/settings/tax_rule_dialog.h"
#include "features/settings/tax_rule_tile.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/navigator.h"
#include "ui/layout/circular_progress_indicator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/label_factory.h"
#include "ui/widgets/widget_row_keys.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QWidget *taxCardColumn(QVBoxLayout *&column)
{
    auto *body = new QWidget;
    column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return body;
}

QPushButton *taxAddButton(const AppTheme &theme, const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(AppIcons::icon(QStringLiteral("add"), theme.colors().primary), text, parent);
    button->setObjectName(name);
    button->setProperty("variant", QStringLiteral("secondary"));
    return button;
}

// Sends the new group; the controller's text when it failed, or none.
QCoro::Task<std::optional<QString>> createGroupReportingFailure(QPointer<TaxController> controller, QString name,
                                                                QString idempotencyKey)
{
    if (!controller)
        co_return ApiException::genericMessage();
    const bool created = co_await controller->createGroup(name, idempotencyKey);
    if (created)
        co_return std::nullopt;
    co_return controller ? controller->errorMessage().value_or(ApiException::genericMessage())
                         : ApiException::genericMessage();
}

} // namespace

TaxSection::TaxSection(const AppTheme &theme, const StoreSession &session, QWidget *parent)
    : QWidget(parent)
    , m_theme(theme)
    , m_session(session)
    , m_controller(new TaxController(session.repository<TaxRepository>(), session.repository<CategoryRepository>(),
                                     session.repository<ProductRepository>(), session.auth(), this))
{
    setObjectName(QStringLiteral("taxSection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *spinner = new CircularProgressIndicator(theme.colors().primary);
    spinner->setObjectName(QStringLiteral("taxSpinner"));
    auto *spinnerBox = new QWidget;
    auto *spinnerRow = new QVBoxLayout(spinnerBox);
    spinnerRow->setContentsMargins(0, 0, 0, 0);
    spinnerRow->addWidget(spinner, 0, Qt::AlignHCenter);
    m_loadingCard = new SectionCard(theme, QStringLiteral("Tax"), spinnerBox, this);
    layout->addWidget(m_loadingCard);

    m_cards = new QWidget(this);
    auto *cards = new QVBoxLayout(m_cards);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(24);
    cards->addWidget(buildGroupsCard());
    cards->addWidget(buildRulesCard());
    layout->addWidget(m_cards);

    connect(m_controller, &TaxController::changed, this, &TaxSection::refresh);
    // The rights may change under the page.
    connect(&session.organization(), &OrganizationController::changed, this, &TaxSection::refresh);
    refresh();
    (void)m_controller->load();
}

QWidget *TaxSection::buildGroupsCard()
{
    QVBoxLayout *column = nullptr;
    QWidget *body = taxCardColumn(column);
    column->addWidget(createLabel(QStringLiteral("A tag a product can carry so several products share one tax rule "
                                                 "(\"Selected-products group\" in the rule hierarchy)."),
                                  m_theme, {.role = AppTheme::BodySmall, .color = TextColor::Muted}, body));
    column->addSpacing(8);
    m_noGroups = createLabel(QStringLiteral("No tax groups yet."), m_theme, {.role = AppTheme::BodyMedium}, body);
    m_noGroups->setObjectName(QStringLiteral("noTaxGroups"));
    column->addWidget(m_noGroups);
    m_chipArea = new QWidget(body);
    m_chipArea->setObjectName(QStringLiteral("taxGroupChips"));
    m_chipArea->setAccessibleName(QStringLiteral("Tax groups"));
    m_chipKeys = new WidgetRowKeys(m_chipArea);
    m_chips = new FlowLayout(m_chipArea, 8, 8);
    m_chips->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_chipArea);
    column->addSpacing(16);
    m_addGroup = taxAddButton(m_theme, QStringLiteral("Add tax group"), QStringLiteral("addTaxGroupButton"), body);
    connect(m_addGroup, &QPushButton::clicked, this, [this] { (void)addGroup(); });
    column->addWidget(m_addGroup, 0, Qt::AlignLeft);
    return new SectionCard(m_theme, QStringLiteral("Tax groups"), body);
}

QWidget *TaxSection::buildRulesCard()
{
    QVBoxLayout *column = nullptr;
    QWidget *body = taxCardColumn(column);
    column->addWidget(createLabel(
        QStringLiteral("Resolved most-specific first: Product override > Category rule > Tax group > Store default."),
        m_theme, {.role = AppTheme::BodySmall, .color = TextColor::Muted}, body));
    column->addSpacing(8);
    m_error = createLabel(QString(), m_theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, body);
    m_error->setObjectName(QStringLiteral("taxError"));
    column->addWidget(m_error);
    m_noRules = createLabel(QStringLiteral("No tax rules yet."), m_theme, {.role = AppTheme::BodyMedium}, body);
    m_noRules->setObjectName(QStringLiteral("noTaxRules"));
    column->addWidget(m_noRules);
    auto *tiles = new QWidget(body);
    tiles->setObjectName(QStringLiteral("taxRuleList"));
    tiles->setAccessibleName(QStringLiteral("Tax rules"));
    m_tileKeys = new WidgetRowKeys(tiles);
    m_tiles = new QVBoxLayout(tiles);
    m_tiles->setContentsMargins(0, 0, 0, 0);
    m_tiles->setSpacing(0);
    column->addWidget(tiles);
    column->addSpacing(16);
    m_addRule = taxAddButton(m_theme, QStringLiteral("Add tax rule"), QStringLiteral("addTaxRuleButton"), body);
    connect(m_addRule, &QPushButton::clicked, this, [this] { (void)addRule(); });
    column->addWidget(m_addRule, 0, Qt::AlignLeft);
    return new SectionCard(m_theme, QStringLiteral("Tax rules"), body);
}

bool TaxSection::canManage() const
{
    return m_session.permissions().canManage(PermissionModule::Settings);
}

void TaxSection::refresh()
{
    const TaxController &controller = *m_controller;
    const bool waiting = controller.isLoading() && controller.groups().isEmpty() && controller.rules().isEmpty();
    m_loadingCard->setVisible(waiting);
    m_cards->setVisible(!waiting);
    const bool manages = canManage();

    // A chip or row may be the sender that started this change: it goes once its signal has returned.
    m_chipKeys->holdFocus();
    m_tileKeys->holdFocus();
    for (RemovableChip *chip : std::as_const(m_chipWidgets)) {
        m_chips->removeWidget(chip);
        chip->hide();
        chip->deleteLater();
    }
    m_chipWidgets.clear();
    for (const TaxGroup &group : controller.groups()) {
        auto *chip = new RemovableChip(m_theme, group.name, manages, m_chipArea);
        chip->setObjectName(QStringLiteral("taxGroupChip"));
        chip->setDeleting(m_deleting.contains(group.id));
        const QString id = group.id;
        const QString name = group.name;
        connect(chip, &RemovableChip::deleteRequested, this, [this, id, name] { (void)deleteGroup(id, name); });
        m_chips->addWidget(chip);
        m_chipWidgets.append(chip);
    }
    m_chipKeys->setRows({m_chipWidgets.cbegin(), m_chipWidgets.cend()});
    // Lists that could not be read are not "nothing yet": the rules card says why.
    m_noGroups->setVisible(controller.groups().isEmpty() && !controller.loadFailed());
    m_chipArea->setVisible(!controller.groups().isEmpty());
    m_addGroup->setVisible(manages);

    m_error->setText(controller.errorMessage().value_or(QString()));
    m_error->setVisible(controller.errorMessage().has_value());
    for (TaxRuleTile *tile : std::as_const(m_tileWidgets)) {
        m_tiles->removeWidget(tile);
        tile->hide();
        tile->deleteLater();
    }
    m_tileWidgets.clear();
    for (const TaxRule &rule : controller.rules()) {
        auto *tile = new TaxRuleTile(m_theme, rule, controller, manages, m_tiles->parentWidget());
        tile->setDeleting(m_deleting.contains(rule.id));
        const QString id = rule.id;
        const QString title = tile->titleText();
        connect(tile, &TaxRuleTile::deleteRequested, this, [this, id, title] { (void)deleteRule(id, title); });
        m_tiles->addWidget(tile);
        m_tileWidgets.append(tile);
    }
    m_tileKeys->setRows({m_tileWidgets.cbegin(), m_tileWidgets.cend()});
    m_noRules->setVisible(controller.rules().isEmpty() && !controller.loadFailed());
    m_addRule->setVisible(manages);
}

QCoro::Task<> TaxSection::addRule()
{
    QPointer<TaxSection> guard(this);
    try {
        auto *dialog = new TaxRuleDialog(*m_controller, m_session.clock());
        const DialogOptions options;
        co_await showAppDialog(this, dialog, options);
    } catch (...) {
        if (guard)
            ::showSnackBar(this, userErrorText(std::current_exception()));
    }
}

QCoro::Task<> TaxSection::addGroup()
{
    QPointer<TaxSection> guard(this);
    try {
        QPointer<TaxController> controller = m_controller;
        auto *dialog = new NameEntryDialog({.title = QStringLiteral("Add tax group"),
                                            .fieldLabel = QStringLiteral("Group name"),
                                            .blankError = QStringLiteral("Enter a group name."),
                                            .name = QStringLiteral("addTaxGroupDialog"),
                                            .fieldName = QStringLiteral("groupNameField"),
                                            .addedMessage = QStringLiteral("Tax group \"%1\" added.")},
                                           // Every try of this dialog is one group.
                                           [controller, key = IdempotencyKey().forAttempt()](QString name) {
                                               return createGroupReportingFailure(controller, name, key);
                                           });
        const DialogOptions options;
        co_await showAppDialog(this, dialog, options);
    } catch (...) {
        if (guard)
            ::showSnackBar(this, userErrorText(std::current_exception()));
    }
}

QCoro::Task<> TaxSection::deleteRule(QString ruleId, QString title)
{
    QPointer<TaxSection> guard(this);
    try {
        if (m_deleting.contains(ruleId))
            co_return;
        const QString question = QStringLiteral("Delete tax rule?");
        const bool confirmed = co_await confirmDeletion(this, question, title);
        if (!guard || !confirmed || m_deleting.contains(ruleId))
            co_return;
        m_deleting.insert(ruleId);
        refresh();
        // Failures stand in the controller's error, shown in the rules card.
        (void)co_await m_controller->deleteRule(ruleId);
        if (!guard)
            co_return;
        m_deleting.remove(ruleId);
        refresh();
    } catch (...) {
        if (guard)
            ::showSnackBar(this, userErrorText(std::current_exception()));
    }
}

QCoro::Task<> TaxSection::deleteGroup(QString groupId, QString name)
{
    QPointer<TaxSection> guard(this);
    try {
        if (m_deleting.contains(groupId))
            co_return;
        const QString question = QStringLiteral("Delete tax group?");
        const bool confirmed = co_await confirmDeletion(this, question, name);
        if (!guard || !confirmed || m_deleting.contains(groupId))
            co_return;
        m_deleting.insert(groupId);
        refresh();
        (void)co_await m_controller->deleteGroup(groupId);
        if (!guard)
            co_return;
        m_deleting.remove(groupId);
        refresh();
    } catch (...) {
        if (guard)
            ::showSnackBar(this, userErrorText(std::current_exception()));
    }
}

#include "moc_tax_section.cpp"
