#include "features/settings/units_section.h"

#include "core/api/idempotency_key.h"
#include "core/auth/auth_controller.h"
#include "core/auth/request_failure.h"
#include "core/common/user_error_text.h"
#include "core/organization/organization_controller.h"
#include "core/permissions/permission_map.h"
#include "core/session/store_session.h"
#include "features/settings/name_entry_dialog.h"
#include "features/settings/removable_chip.h"
#include "features/settings/section_card.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/navigator.h"
#include "ui/layout/circular_progress_indicator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/label_factory.h"
#include "ui/widgets/widget_row_keys.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Sends the new unit; the failure's text, or none once it is made.
QCoro::Task<std::optional<QString>> createUnitReportingFailure(ProductRepository repository, AuthController &auth,
                                                               QString name, QString idempotencyKey)
{
    try {
        const auto create = [repository, name, idempotencyKey](QString token) {
            return callIgnoringReply(repository, &ProductRepository::createUnit, token, name, idempotencyKey);
        };
        co_await auth.authorizedRequest(create);
    } catch (...) {
        co_return userErrorText(std::current_exception(), QStringLiteral("Failed to add unit."));
    }
    co_return std::nullopt;
}

} // namespace

UnitsSection::UnitsSection(const AppTheme &theme, const StoreSession &session, QWidget *parent)
    : QWidget(parent)
    , m_theme(theme)
    , m_session(session)
    , m_repository(session.repository<ProductRepository>())
{
    setObjectName(QStringLiteral("unitsSection"));
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_spinner = new CircularProgressIndicator(theme.colors().primary, body);
    m_spinner->setObjectName(QStringLiteral("unitsSpinner"));
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_errorText = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, body);
    m_errorText->setObjectName(QStringLiteral("unitsError"));
    column->addWidget(m_errorText);
    m_empty = createLabel(QStringLiteral("No units yet."), theme, {.role = AppTheme::BodyMedium}, body);
    m_empty->setObjectName(QStringLiteral("unitsEmpty"));
    column->addWidget(m_empty);
    m_chipArea = new QWidget(body);
    m_chipArea->setObjectName(QStringLiteral("unitChips"));
    m_chipArea->setAccessibleName(QStringLiteral("Units"));
    m_chipKeys = new WidgetRowKeys(m_chipArea);
    m_chips = new FlowLayout(m_chipArea, 8, 8);
    m_chips->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_chipArea);
    column->addSpacing(16);
    m_add = new QPushButton(AppIcons::icon(QStringLiteral("add"), theme.colors().primary), QStringLiteral("Add unit"),
                            body);
    m_add->setObjectName(QStringLiteral("addUnitButton"));
    m_add->setProperty("variant", QStringLiteral("secondary"));
    connect(m_add, &QPushButton::clicked, this, [this] { (void)addUnit(); });
    column->addWidget(m_add, 0, Qt::AlignLeft);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SectionCard(theme, QStringLiteral("Units"), body));

    // The rights may change under the page.
    connect(&session.organization(), &OrganizationController::changed, this, &UnitsSection::rebuildChips);
    rebuildChips();
    (void)load();
}

bool UnitsSection::canManage() const
{
    return m_session.permissions().canManage(PermissionModule::Settings);
}

QCoro::Task<> UnitsSection::load()
{
    QPointer<UnitsSection> guard(this);
    const RequestGeneration::Token generation = m_loads.next();
    const ProductRepository repository = m_repository;
    AuthController &auth = m_session.auth();
    m_loading = true;
    m_error.reset();
    refresh();
    try {
        const auto listUnits = [repository](QString token) { return repository.listUnits(token); };
        const QList<ProductUnit> units = co_await auth.authorizedRequest(listUnits);
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        m_units = units;
        rebuildChips();
    } catch (...) {
        const QString message = userErrorText(std::current_exception(), QStringLiteral("Failed to load units."));
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        m_error = message;
    }
    m_loading = false;
    refresh();
}

QCoro::Task<> UnitsSection::addUnit()
{
    QPointer<UnitsSection> guard(this);
    try {
        const ProductRepository repository = m_repository;
        AuthController &auth = m_session.auth();
        auto *dialog = new NameEntryDialog(
            {.title = QStringLiteral("Add unit"),
             .fieldLabel = QStringLiteral("Unit name"),
             .blankError = QStringLiteral("Enter a unit name."),
             .name = QStringLiteral("addUnitDialog"),
             .fieldName = QStringLiteral("unitNameField"),
             .addedMessage = QStringLiteral("Unit \"%1\" added.")},
            // Every try of this dialog is one unit.
            [repository, &auth, key = IdempotencyKey().forAttempt()](QString name) {
                return createUnitReportingFailure(repository, auth, name, key);
            });
        const DialogOptions options;
        const Navigator::Result added = co_await showAppDialog(this, dialog, options);
        if (guard && added)
            co_await load();
    } catch (...) {
        if (guard)
            ::showSnackBar(this, userErrorText(std::current_exception()));
    }
}

QCoro::Task<> UnitsSection::deleteUnit(ProductUnit unit)
{
    QPointer<UnitsSection> guard(this);
    if (m_deleting.contains(unit.id))
        co_return;
    const ProductRepository repository = m_repository;
    AuthController &auth = m_session.auth();
    const QString id = unit.id;
    m_deleting.insert(id);
    rebuildChips();
    std::optional<QString> failure;
    try {
        const auto remove = [repository, id](QString token) { return repository.deleteUnit(token, id); };
        co_await auth.authorizedRequest(remove);
    } catch (...) {
        failure = userErrorText(std::current_exception(), QStringLiteral("Failed to delete unit."));
    }
    if (!guard)
        co_return;
    m_deleting.remove(id);
    rebuildChips();
    if (failure) {
        ::showSnackBar(this, *failure);
        co_return;
    }
    co_await load();
}

void UnitsSection::rebuildChips()
{
    m_chipKeys->holdFocus();
    for (RemovableChip *chip : std::as_const(m_chipWidgets)) {
        m_chips->removeWidget(chip);
        chip->hide();
        chip->deleteLater();
    }
    m_chipWidgets.clear();
    const bool manages = canManage();
    for (const ProductUnit &unit : std::as_const(m_units)) {
        auto *chip = new RemovableChip(m_theme, unit.name, manages, m_chipArea);
        chip->setObjectName(QStringLiteral("unitChip"));
        chip->setDeleting(m_deleting.contains(unit.id));
        connect(chip, &RemovableChip::deleteRequested, this, [this, unit] { (void)deleteUnit(unit); });
        m_chips->addWidget(chip);
        m_chipWidgets.append(chip);
    }
    m_chipKeys->setRows({m_chipWidgets.cbegin(), m_chipWidgets.cend()});
    refresh();
}

void UnitsSection::refresh()
{
    const bool spinning = m_loading && m_units.isEmpty();
    m_spinner->setVisible(spinning);
    m_errorText->setText(m_error.value_or(QString()));
    m_errorText->setVisible(!spinning && m_error.has_value());
    m_empty->setVisible(!spinning && !m_error && m_units.isEmpty());
    m_chipArea->setVisible(!spinning && !m_error && !m_units.isEmpty());
    m_add->setVisible(canManage());
}

#include "moc_units_section.cpp"
