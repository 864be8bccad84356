/*
 * Shows the current store's name and the member's role, with buttons to switch stores and to log
 * out. The texts are read once, in the constructor, and no controller signal is connected, so a
 * shown page does not follow later changes. The buttons pass their work on to the switcher sheet
 * and to the auth controller.
 */
#include "features/organization/store_home_placeholder.h"

#include "core/auth/auth_controller.h"
#include "core/common/label_factory.h"
#include "core/layout/store_switcher_sheet.h"
#include "core/organization/organization_controller.h"
#include "core/permissions/role_display.h"
#include "features/organization/create_shop_screen.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The controllers are kept by reference and must outlive the page. The theme is copied into the
// page, because the switch button needs it long after the constructor's argument may be gone.
StoreHomePlaceholder::StoreHomePlaceholder(OrganizationController &controller, AuthController &auth,
                                           const AppTheme &theme, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_auth(auth)
    , m_theme(theme)
{
    setObjectName(QStringLiteral("storeHome"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    layout->addStretch(1);

    // The gate builds a new one for each store, so the texts are fixed.
    auto *name = createLabel(m_controller.organization() ? m_controller.organization()->name : QString(), theme,
                             {.role = AppTheme::HeadlineMedium}, this);
    name->setObjectName(QStringLiteral("storeName"));
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    auto *role = createLabel(roleLabel(m_controller.activeRole().value_or(QString())), theme,
                             {.role = AppTheme::BodyMedium, .color = TextColor::Muted}, this);
    role->setObjectName(QStringLiteral("roleLabel"));
    role->setAlignment(Qt::AlignCenter);
    layout->addWidget(role);
    auto *note = createLabel(QStringLiteral("The application shell will appear here."), theme,
                             {.role = AppTheme::BodyMedium}, this);
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(note);

    auto *switchStore = new QPushButton(QStringLiteral("Switch store"), this);
    switchStore->setObjectName(QStringLiteral("switchStoreButton"));
    connect(switchStore, &QPushButton::clicked, this, [this] {
        // The sheet receives the create form as a callback and supplies the widget it opens over.
        // The task is dropped, since nothing here waits for the page to close; the coroutine runs
        // on regardless.
        const CreateShopOpener openCreateShop = [](const QWidget *context) { (void)openCreateShopScreen(context); };
        (void)showStoreSwitcherSheet(this, openCreateShop, m_theme);
    });
    layout->addWidget(switchStore, 0, Qt::AlignHCenter);
    auto *logOut = new QPushButton(QStringLiteral("Log out"), this);
    logOut->setObjectName(QStringLiteral("logOutButton"));
    logOut->setProperty("variant", QStringLiteral("secondary"));
    connect(logOut, &QPushButton::clicked, this, [this] { (void)m_auth.logout(); });
    layout->addWidget(logOut, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

#include "moc_store_home_placeholder.cpp"
