#include "features/team/team_screen.h"

#include "core/auth/auth_controller.h"
#include "core/common/user_error_text.h"
#include "core/permissions/permission_map.h"
#include "core/session/store_session.h"
#include "core/team/team_controller.h"
#include "features/team/member_access_dialog.h"
#include "features/team/member_row.h"
#include "platform/ui/navigator.h"
#include "ui/layout/circular_progress_indicator.h"
#include "ui/theme/app_card.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/label_factory.h"
#include "ui/widgets/scrollable_page.h"
#include "ui/widgets/widget_row_keys.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString intro = QStringLiteral(
    "Add another Gmail (or any email) as a sub-user, and give them exactly the access this store needs them to "
    "have -- CA, Store Manager, Inventory Manager, Shop Assistant, or a fully custom set of permissions.");

enum Page { Loading, Failed, Listed };

} // namespace

TeamScreen::TeamScreen(const StoreSession &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_theme(AppTheme::current())
{
    setObjectName(QStringLiteral("teamScreen"));
    m_controller = new TeamController(m_session.repository<TeamRepository>(), m_session.auth(), this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);

    auto *loading = new QWidget;
    auto *loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(new CircularProgressIndicator(m_theme.colors().primary), 0, Qt::AlignCenter);
    m_stack->addWidget(loading);

    auto *failed = new QWidget;
    auto *failedLayout = new QVBoxLayout(failed);
    failedLayout->addStretch(1);
    m_error = createLabel(QString(), m_theme, {AppTheme::BodyMedium, TextColor::Error}, failed);
    m_error->setObjectName(QStringLiteral("teamError"));
    m_error->setAlignment(Qt::AlignCenter);
    failedLayout->addWidget(m_error);
    failedLayout->addSpacing(16);
    auto *retry = new QPushButton(QStringLiteral("Retry"), failed);
    retry->setObjectName(QStringLiteral("retryButton"));
    retry->setProperty("variant", QStringLiteral("secondary"));
    connect(retry, &QPushButton::clicked, this, [this] { (void)m_controller->load(); });
    failedLayout->addWidget(retry, 0, Qt::AlignCenter);
    failedLayout->addStretch(1);
    m_stack->addWidget(failed);

    auto *listed = new QWidget;
    QWidget *column = makeScrollablePage(listed);
    auto *content = new QVBoxLayout(column);
    content->setContentsMargins(24, 24, 24, 24);
    content->setSpacing(0);
    auto *head = new QHBoxLayout;
    head->setSpacing(16);
    head->addWidget(createLabel(intro, m_theme, {AppTheme::BodySmall, TextColor::Muted}, column), 1);
    if (m_session.permissions().canManage(PermissionModule::Team)) {
        m_invite = new QPushButton(AppIcons::icon(QStringLiteral("person_add"), m_theme.colors().onPrimary),
                                   QStringLiteral("Invite"), column);
        m_invite->setObjectName(QStringLiteral("inviteButton"));
        m_invite->setIconSize(QSize(18, 18));
        connect(m_invite, &QPushButton::clicked, this, [this] { (void)openAccessDialog(std::nullopt); });
        head->addWidget(m_invite, 0, Qt::AlignTop);
    }
    content->addLayout(head);
    content->addSpacing(24);
    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("memberList"));
    rows->setAccessibleName(QStringLiteral("Members"));
    m_rowKeys = new WidgetRowKeys(rows);
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    auto *card = new AppCard(m_theme, rows, AppCard::kDefaultPadding, QStringLiteral("Members"), column);
    card->setObjectName(QStringLiteral("membersCard"));
    content->addWidget(card);
    content->addStretch(1);
    m_stack->addWidget(listed);

    connect(m_controller, &TeamController::changed, this, &TeamScreen::refresh);
    refresh();
    (void)m_controller->load();
}

void TeamScreen::refresh()
{
    const bool empty = m_controller->members().isEmpty();
    if (m_controller->isLoading() && empty) {
        m_stack->setCurrentIndex(Loading);
    } else if (m_controller->errorMessage() && empty) {
        m_error->setText(*m_controller->errorMessage());
        m_stack->setCurrentIndex(Failed);
    } else {
        m_stack->setCurrentIndex(Listed);
    }
    if (m_controller->members() != m_shownMembers)
        rebuildRows();
    const bool idle = !m_controller->isSaving();
    if (m_invite)
        m_invite->setEnabled(idle && m_controller->presets().has_value());
    for (MemberRow *row : std::as_const(m_rowWidgets))
        row->setActionsEnabled(idle);
}

void TeamScreen::rebuildRows()
{
    m_rowKeys->holdFocus();
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_rowWidgets.clear();
    m_shownMembers = m_controller->members();
    const std::optional<AuthUser> viewer = m_session.auth().user();
    const QString viewerId = viewer ? viewer->id : QString();
    for (qsizetype i = 0; i < m_shownMembers.size(); ++i) {
        const TeamMember &member = m_shownMembers.at(i);
        if (i > 0) {
            auto *divider = new QFrame;
            divider->setObjectName(QStringLiteral("memberDivider"));
            divider->setFrameShape(QFrame::HLine);
            divider->setFixedHeight(1);
            m_rows->addWidget(divider);
        }
        auto *row = new MemberRow(m_theme, member, MemberRow::trailingFor(member, viewerId, m_session.permissions()));
        connect(row, &MemberRow::editRequested, this, [this, member] { (void)openAccessDialog(member); });
        connect(row, &MemberRow::removeRequested, this, [this, member] { (void)confirmRemove(member); });
        m_rows->addWidget(row);
        m_rowWidgets.append(row);
    }
    m_rowKeys->setRows({m_rowWidgets.cbegin(), m_rowWidgets.cend()});
}

QCoro::Task<> TeamScreen::openAccessDialog(std::optional<TeamMember> existing)
{
    QPointer<TeamScreen> guard(this);
    try {
        co_await showMemberAccessDialog(this, *m_controller, m_session.permissions(), std::move(existing));
    } catch (...) {
        if (guard)
            ::showSnackBar(this, userErrorText(std::current_exception()));
    }
}

QCoro::Task<> TeamScreen::confirmRemove(TeamMember member)
{
    QPointer<TeamScreen> guard(this);
    try {
        const bool confirmed = co_await askToConfirm(
            this, QStringLiteral("Remove access?"),
            member.user.email + QStringLiteral(" will no longer be able to open this store."), QStringLiteral("Remove"),
            ConfirmDialog::Tone::Destructive);
        if (!guard || !confirmed)
            co_return;
        const bool removed = co_await m_controller->removeMember(member.id);
        if (guard && !removed && m_controller->errorMessage())
            ::showSnackBar(this, *m_controller->errorMessage());
    } catch (...) {
        if (guard)
            ::showSnackBar(this, userErrorText(std::current_exception()));
    }
}

#include "moc_team_screen.cpp"
