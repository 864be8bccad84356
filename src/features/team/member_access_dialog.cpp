#include "features/team/member_access_dialog.h"

#include "core/api/api_exception.h"
#include "core/permissions/role_display.h"
#include "core/team/team_controller.h"
#include "features/team/permission_matrix_editor.h"
#include "platform/ui/navigator.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/chip_group.h"
#include "ui/widgets/label_factory.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString custom = QStringLiteral("CUSTOM");
const QStringList builtInRoles{QStringLiteral("CA"), QStringLiteral("STORE_MANAGER"),
                               QStringLiteral("INVENTORY_MANAGER"), QStringLiteral("SHOP_ASSISTANT")};

const BuiltInRolePreset *builtInPreset(const TeamController &controller, const QString &role)
{
    if (!controller.presets())
        return nullptr;
    for (const BuiltInRolePreset &preset : controller.presets()->builtIn) {
        if (preset.role == role)
            return &preset;
    }
    return nullptr;
}

// A chip for a role or a preset, whose names come from the store's data ("&" stays a character).
QPushButton *choiceChip(ChipGroup *group, const QString &label, const QString &icon, const AppTheme &theme)
{
    QPushButton *chip = group->addChip(label);
    chip->setAccessibleName(label);
    if (!icon.isEmpty()) {
        chip->setIcon(AppIcons::icon(icon, theme.colors().secondaryText));
        chip->setIconSize(QSize(16, 16));
    }
    return chip;
}

} // namespace

QString roleDescriptionFor(const TeamController &controller, const QString &role)
{
    const BuiltInRolePreset *preset = builtInPreset(controller, role);
    return preset ? preset->description : QString();
}

MemberAccessDialog::MemberAccessDialog(TeamController &controller, PermissionMap limit,
                                       std::optional<TeamMember> existing, QWidget *parent)
    : FormDialog({.title = existing ? QStringLiteral("Edit access") : QStringLiteral("Invite a sub-user"),
                  .name = QStringLiteral("memberAccessDialog"),
                  .titleName = QStringLiteral("memberAccessTitle"),
                  .errorName = QStringLiteral("memberAccessError"),
                  .primaryText = existing ? QStringLiteral("Save") : QStringLiteral("Send invite"),
                  .titleRole = AppTheme::TitleLarge,
                  .fieldsWidth = 540},
                 parent)
    , m_controller(controller)
    , m_limit(std::move(limit))
    , m_existing(std::move(existing))
{
    const AppTheme &theme = AppTheme::current();
    QWidget *form = fieldArea();
    QVBoxLayout *column = fields();

    if (m_existing) {
        m_role = m_existing->role;
        m_permissions = m_existing->permissions;
        m_edited = m_role == custom && !m_existing->rolePreset;
        if (m_existing->rolePreset)
            m_presetId = m_existing->rolePreset->id;
        auto *email = createLabel(m_existing->user.email, theme, {AppTheme::TitleMedium}, form);
        email->setObjectName(QStringLiteral("memberEmail"));
        column->addWidget(email);
        column->addSpacing(8);
    } else {
        m_name = new AppTextField(theme, QStringLiteral("Name"), form);
        m_name->setObjectName(QStringLiteral("memberNameField"));
        m_name->setHint(QStringLiteral("Shown on the Team list and on bills they create"));
        column->addWidget(m_name);
        m_email = new AppTextField(theme, QStringLiteral("Email address"), form);
        m_email->setObjectName(QStringLiteral("memberEmailField"));
        m_email->setHint(QStringLiteral("Works whether or not they already have an account"));
        m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        column->addWidget(m_email);
        column->addSpacing(16);
        // Start on CA when the editor may hand it out; otherwise on a blank custom map.
        const BuiltInRolePreset *ca = builtInPreset(m_controller, QStringLiteral("CA"));
        const PermissionMap start = ca ? ca->permissions
                                       : (m_controller.presets() && !m_controller.presets()->builtIn.isEmpty()
                                              ? m_controller.presets()->builtIn.first().permissions
                                              : PermissionMap());
        m_role = grantable(start) ? QStringLiteral("CA") : custom;
        m_permissions = grantable(start) ? start : PermissionMap();
    }

    column->addWidget(createLabel(QStringLiteral("Role"), theme, {AppTheme::LabelLarge}, form));
    m_roles = new ChipGroup(QStringLiteral("Role"), ChipGroup::Flow::Wraps, form);
    for (const QString &role : builtInRoles) {
        QPushButton *chip = choiceChip(m_roles, roleLabel(role), roleIcon(role), theme);
        chip->setObjectName(QStringLiteral("roleChip_") + role);
        connect(chip, &QPushButton::clicked, this, [this, role] { pickBuiltInRole(role); });
    }
    QPushButton *customChip = choiceChip(m_roles, QStringLiteral("Custom"), QStringLiteral("tune"), theme);
    customChip->setObjectName(QStringLiteral("roleChip_CUSTOM"));
    connect(customChip, &QPushButton::clicked, this, &MemberAccessDialog::pickCustomBlank);
    column->addWidget(m_roles);

    m_description = createLabel(QString(), theme, {AppTheme::BodySmall, TextColor::Muted}, form);
    m_description->setObjectName(QStringLiteral("roleDescription"));
    column->addWidget(m_description);

    m_presetSection = new QWidget(form);
    auto *presetColumn = new QVBoxLayout(m_presetSection);
    presetColumn->setContentsMargins(0, 8, 0, 0);
    presetColumn->setSpacing(4);
    presetColumn->addWidget(
        createLabel(QStringLiteral("Start from a saved preset"), theme, {AppTheme::LabelMedium}, m_presetSection));
    m_presets = new ChipGroup(QStringLiteral("Saved preset"), ChipGroup::Flow::Wraps, m_presetSection);
    presetColumn->addWidget(m_presets);
    column->addWidget(m_presetSection);

    column->addSpacing(8);
    column->addWidget(createLabel(QStringLiteral("Access"), theme, {AppTheme::LabelLarge}, form));
    m_matrix = new PermissionMatrixEditor(theme, m_limit, form);
    connect(m_matrix, &PermissionMatrixEditor::changed, this, &MemberAccessDialog::onMatrixChanged);
    column->addWidget(m_matrix);

    m_saveAsPreset = new QCheckBox(QStringLiteral("Save this as a reusable preset"), form);
    m_saveAsPreset->setObjectName(QStringLiteral("saveAsPresetBox"));
    connect(m_saveAsPreset, &QCheckBox::toggled, this, &MemberAccessDialog::refresh);
    column->addWidget(m_saveAsPreset);
    m_presetName = new AppTextField(theme, QStringLiteral("Preset name"), form);
    m_presetName->setObjectName(QStringLiteral("presetNameField"));
    m_presetName->setHint(QStringLiteral("e.g. Senior Cashier"));
    column->addWidget(m_presetName);

    connect(&m_controller, &TeamController::changed, this, &MemberAccessDialog::refresh);
    refresh();
    if (m_name)
        m_name->lineEdit()->setFocus();
}

bool MemberAccessDialog::grantable(const PermissionMap &permissions) const
{
    for (PermissionModule module : allPermissionModules) {
        if (permissions.of(module) > m_limit.of(module))
            return false;
    }
    return true;
}

void MemberAccessDialog::pickBuiltInRole(const QString &role)
{
    const BuiltInRolePreset *preset = builtInPreset(m_controller, role);
    m_role = role;
    m_permissions = preset ? preset->permissions : PermissionMap();
    m_edited = false;
    m_presetId.reset();
    refresh();
}

void MemberAccessDialog::pickCustomBlank()
{
    m_role = custom;
    m_permissions = PermissionMap();
    m_edited = false;
    m_presetId.reset();
    refresh();
}

void MemberAccessDialog::pickCustomPreset(const CustomRolePreset &preset)
{
    m_role = custom;
    m_permissions = preset.permissions;
    m_edited = false;
    m_presetId = preset.id;
    refresh();
}

void MemberAccessDialog::onMatrixChanged(const PermissionMap &permissions)
{
    m_permissions = permissions;
    m_edited = true;
    m_presetId.reset();
    // A built-in role with other levels is no longer that role: "Custom" shows what is sent.
    m_role = custom;
    refresh();
}

TeamAccessInput MemberAccessDialog::accessToSend() const
{
    if (m_role == custom && m_presetId && !m_edited)
        return {custom, m_presetId, std::nullopt};
    if (m_role == custom || m_edited)
        return {custom, std::nullopt, m_permissions};
    return {m_role, std::nullopt, std::nullopt};
}

void MemberAccessDialog::refresh()
{
    const QList<QPushButton *> &roleChips = m_roles->chips();
    int checkedRole = -1;
    for (qsizetype i = 0; i < roleChips.size(); ++i) {
        const QString role = i < builtInRoles.size() ? builtInRoles[i] : custom;
        if (role == m_role)
            checkedRole = int(i);
        if (role != custom) {
            const BuiltInRolePreset *preset = builtInPreset(m_controller, role);
            roleChips[i]->setEnabled(grantable(preset ? preset->permissions : PermissionMap()));
        }
    }
    m_roles->setCheckedIndex(checkedRole);
    m_description->setVisible(m_role != custom);
    m_description->setText(roleDescriptionFor(m_controller, m_role));

    rebuildPresetChips();
    const QList<QPushButton *> &presetChips = m_presets->chips();
    m_presetSection->setVisible(m_role == custom && !presetChips.isEmpty());
    int checkedPreset = -1;
    for (qsizetype i = 0; i < presetChips.size(); ++i) {
        if (m_presetId == m_chipPresets[i].id)
            checkedPreset = int(i);
        presetChips[i]->setEnabled(grantable(m_chipPresets[i].permissions));
    }
    m_presets->setCheckedIndex(checkedPreset);

    m_matrix->setPermissions(m_permissions);
    m_saveAsPreset->setVisible(m_role == custom);
    m_presetName->setVisible(m_role == custom && m_saveAsPreset->isChecked());

    const std::optional<QString> error = m_controller.errorMessage();
    showError(error.value_or(QString()));
}

void MemberAccessDialog::rebuildPresetChips()
{
    const QList<CustomRolePreset> presets =
        m_controller.presets() ? m_controller.presets()->custom : QList<CustomRolePreset>();
    // Only a changed list rebuilds, so a chip is never deleted under its own click.
    if (presets == m_chipPresets && m_presets->chips().size() == presets.size())
        return;
    m_presets->clear();
    m_chipPresets = presets;
    const AppTheme &theme = AppTheme::current();
    for (const CustomRolePreset &preset : presets) {
        QPushButton *chip = choiceChip(m_presets, preset.name, QString(), theme);
        chip->setObjectName(QStringLiteral("presetChip_") + preset.id);
        connect(chip, &QPushButton::clicked, this, [this, preset] { pickCustomPreset(preset); });
    }
}

QString MemberAccessDialog::emailProblem(const QString &email)
{
    if (email.isEmpty())
        return QStringLiteral("Enter an e-mail address.");
    const qsizetype at = email.indexOf(QLatin1Char('@'));
    const bool oneAt = at > 0 && at + 1 < email.size() && email.indexOf(QLatin1Char('@'), at + 1) < 0;
    const bool blank = std::any_of(email.begin(), email.end(), [](QChar c) { return c.isSpace(); });
    return oneAt && !blank ? QString() : QStringLiteral("Enter a valid e-mail address.");
}

std::optional<CustomRolePreset> MemberAccessDialog::presetNamed(const QString &name) const
{
    if (!m_controller.presets())
        return std::nullopt;
    for (const CustomRolePreset &preset : m_controller.presets()->custom) {
        if (preset.name.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return preset;
    }
    return std::nullopt;
}

QCoro::Task<bool> MemberAccessDialog::save()
{
    QPointer<MemberAccessDialog> guard(this);
    const TeamAccessInput access = accessToSend();
    // A preset's name is one per store: refused here, before the member is changed, rather than
    // after it as a preset that did not save.
    const QString presetName = m_presetName->text().trimmed();
    const bool savesPreset = m_saveAsPreset->isChecked() && !presetName.isEmpty();
    const std::optional<CustomRolePreset> taken = savesPreset ? presetNamed(presetName) : std::nullopt;
    const QString refusal =
        taken ? QStringLiteral("There is already a preset named \"%1\". Choose another name.").arg(taken->name)
              : QString();
    m_presetName->setErrorText(refusal);
    if (taken) {
        // Ticked, then a built-in role chosen: the field is hidden, the form's line says it.
        if (m_presetName->isHidden())
            showError(refusal);
        co_return false;
    }
    bool sent = false;
    if (m_existing) {
        sent = co_await m_controller.updateMember(m_existing->id, access);
    } else {
        const QString email = m_email->text().trimmed();
        const QString problem = emailProblem(email);
        m_email->setErrorText(problem);
        if (!problem.isEmpty())
            co_return false;
        std::optional<QString> name = m_name->text().trimmed();
        if (name->isEmpty())
            name.reset();
        sent = co_await m_controller.invite(email, name, access, m_inviteKey.forAttempt());
    }
    if (!guard || !sent)
        co_return false;
    QString message = m_existing ? QStringLiteral("Access saved.")
                                 : QStringLiteral("Invite sent to %1.").arg(m_email->text().trimmed());
    if (savesPreset) {
        const bool saved = co_await m_controller.saveRolePreset(presetName, m_permissions, m_presetKey.forAttempt());
        if (!guard)
            co_return false;
        // The member change stands; the failed preset is said with it once the dialog has closed.
        if (!saved)
            message += QLatin1Char(' ') + m_controller.errorMessage().value_or(ApiException::genericMessage());
    }
    setSavedMessage(message);
    co_return true;
}

QCoro::Task<> showMemberAccessDialog(const QWidget *context, TeamController &controller, PermissionMap limit,
                                     std::optional<TeamMember> existing)
{
    controller.clearError();
    auto *dialog = new MemberAccessDialog(controller, std::move(limit), std::move(existing));
    const DialogOptions options;
    co_await showAppDialog(context, dialog, options);
}

#include "moc_member_access_dialog.cpp"
