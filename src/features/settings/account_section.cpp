#include "features/settings/account_section.h"

#include "core/auth/auth_controller.h"
#include "features/settings/section_card.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/label_factory.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AccountSection::AccountSection(const AppTheme &theme, AuthController &auth, QWidget *parent)
    : QWidget(parent)
    , m_auth(auth)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_signedInAs = createLabel(QString(), theme, {.role = AppTheme::BodyMedium}, body);
    m_signedInAs->setObjectName(QStringLiteral("signedInAs"));
    column->addWidget(m_signedInAs);
    column->addSpacing(16);
    auto *signOut = new QPushButton(AppIcons::icon(QStringLiteral("logout"), theme.colors().primary),
                                    QStringLiteral("Sign out"), body);
    signOut->setObjectName(QStringLiteral("signOutButton"));
    signOut->setProperty("variant", QStringLiteral("secondary"));
    connect(signOut, &QPushButton::clicked, this, [this] { (void)m_auth.logout(); });
    column->addWidget(signOut, 0, Qt::AlignLeft);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SectionCard(theme, QStringLiteral("Account"), body));

    connect(&m_auth, &AuthController::changed, this, &AccountSection::refresh);
    refresh();
}

void AccountSection::refresh()
{
    const std::optional<AuthUser> &user = m_auth.user();
    m_signedInAs->setText(user ? QStringLiteral("Signed in as ") + user->email : QString());
    m_signedInAs->setVisible(user.has_value());
}

#include "moc_account_section.cpp"
