#include "features/team/member_row.h"

#include "core/permissions/role_display.h"
#include "features/team/permission_summary.h"
#include "ui/layout/store_avatar.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/label_factory.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int avatarSize = 40;

bool isOwner(const TeamMember &member)
{
    return member.role == QStringLiteral("OWNER");
}

QLabel *avatar(const QString &letter, const QColor &text, const QColor &fill, const AppTheme &theme)
{
    auto *label = new QLabel;
    label->setObjectName(QStringLiteral("memberAvatar"));
    label->setPixmap(letterAvatar(letter, avatarSize, fill, text, theme.font(AppTheme::TitleSmall)));
    label->setFixedSize(avatarSize, avatarSize);
    label->setAccessibleName(letter);
    return label;
}

QLabel *statusChip(const AppTheme &theme)
{
    auto *chip = createLabel(QStringLiteral("Invited"), theme, {AppTheme::LabelSmall, TextColor::Muted}, nullptr);
    chip->setObjectName(QStringLiteral("statusChip"));
    chip->setWordWrap(false);
    QColor fill = theme.colors().mutedText;
    fill.setAlphaF(0.12);
    chip->setStyleSheet(QStringLiteral("QLabel#statusChip { background: %1; border-radius: 9px; padding: 2px 8px; }")
                            .arg(fill.name(QColor::HexArgb)));
    return chip;
}

} // namespace

MemberRow::Trailing MemberRow::trailingFor(const TeamMember &member, const QString &viewerUserId,
                                           const PermissionMap &viewerPermissions)
{
    const bool self = !viewerUserId.isEmpty() && member.user.id == viewerUserId;
    bool within = true;
    for (PermissionModule module : allPermissionModules)
        within = within && member.permissions.of(module) <= viewerPermissions.of(module);
    if (viewerPermissions.canManage(PermissionModule::Team) && !isOwner(member) && !self && within)
        return Trailing::Menu;
    return isOwner(member) ? Trailing::OwnerLabel : Trailing::Nothing;
}

MemberRow::MemberRow(const AppTheme &theme, const TeamMember &member, Trailing trailing, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("memberRow"));
    const QColor muted = theme.colors().mutedText;
    const bool owner = isOwner(member);
    const QString shown = member.user.name && !member.user.name->isEmpty() ? *member.user.name : member.user.email;

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(16);
    layout->addWidget(owner ? avatar(storeAvatarLetter(member.user.email), theme.colors().primaryDark,
                                     theme.semanticColors().infoContainer, theme)
                            : avatar(storeAvatarLetter(member.user.email), theme.colors().secondaryText,
                                     theme.colors().outlineVariant, theme));

    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    auto *first = new QHBoxLayout;
    first->setSpacing(8);
    auto *name = createLabel(shown, theme, {AppTheme::TitleSmall}, this);
    name->setObjectName(QStringLiteral("memberName"));
    name->setWordWrap(false);
    name->setMinimumWidth(0);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    first->addWidget(name, 1);
    if (member.status == QStringLiteral("PENDING"))
        first->addWidget(statusChip(theme));
    text->addLayout(first);

    auto *second = new QHBoxLayout;
    second->setSpacing(4);
    // The role's words follow it: the picture says nothing more.
    QLabel *icon = createIconLabel(roleIcon(member.role), 14, muted, AppIcons::Style::Filled, this);
    icon->setObjectName(QStringLiteral("roleIcon"));
    second->addWidget(icon);
    QString role = roleLabel(member.role);
    if (member.rolePreset)
        role += QStringLiteral(" · ") + member.rolePreset->name;
    auto *roleText = createLabel(role, theme, {AppTheme::BodySmall, TextColor::Muted}, this);
    roleText->setObjectName(QStringLiteral("memberRole"));
    roleText->setWordWrap(false);
    second->addWidget(roleText);
    if (!owner) {
        second->addSpacing(4);
        second->addWidget(new PermissionSummary(theme, member.permissions));
    }
    second->addStretch(1);
    text->addLayout(second);
    // Read as a person sees the row: who, whether invited, in what role.
    QStringList spoken{shown};
    if (member.status == QStringLiteral("PENDING"))
        spoken.append(QStringLiteral("Invited"));
    spoken.append(role);
    setAccessibleName(spoken.join(QStringLiteral(", ")));
    layout->addLayout(text, 1);

    if (trailing == Trailing::Menu) {
        m_menu = new QToolButton(this);
        m_menu->setObjectName(QStringLiteral("memberMenu"));
        m_menu->setAccessibleName(QStringLiteral("Actions for ") + member.user.email);
        m_menu->setToolTip(m_menu->accessibleName());
        m_menu->setIcon(AppIcons::icon(QStringLiteral("more_vert"), muted));
        m_menu->setPopupMode(QToolButton::InstantPopup);
        m_menu->setFocusPolicy(Qt::StrongFocus);
        m_menu->setAutoRaise(true);
        // The three dots say "menu" already; the tool button's own arrow would crowd them.
        m_menu->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
        auto *menu = new QMenu(m_menu);
        menu->setObjectName(QStringLiteral("memberActions"));
        connect(menu->addAction(QStringLiteral("Edit access")), &QAction::triggered, this, &MemberRow::editRequested);
        connect(menu->addAction(QStringLiteral("Remove access")), &QAction::triggered, this,
                &MemberRow::removeRequested);
        m_menu->setMenu(menu);
        layout->addWidget(m_menu);
    } else if (trailing == Trailing::OwnerLabel) {
        auto *label = createLabel(QStringLiteral("Owner"), theme, {AppTheme::BodySmall, TextColor::Muted}, this);
        label->setObjectName(QStringLiteral("ownerLabel"));
        label->setWordWrap(false);
        layout->addWidget(label);
    }
}

void MemberRow::setActionsEnabled(bool enabled)
{
    if (m_menu)
        m_menu->setEnabled(enabled);
}

#include "moc_member_row.cpp"
