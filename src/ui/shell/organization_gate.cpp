#include "ui/shell/organization_gate.h"

#include "core/api/api_client.h"
#include "core/auth/auth_controller.h"
#include "ui/widgets/label_factory.h"
#include "ui/layout/loading_screen.h"
#include "core/organization/organization_controller.h"
#include "ui/shell/organization_scope.h"
#include "ui/theme/app_icons.h"
#include "platform/ui/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

OrganizationGate::OrganizationGate(AuthController &auth, OrganizationGateServices services,
                                   OrganizationGatePages pages, const AppTheme &theme, QWidget *parent)
    : QWidget(parent)
    , m_auth(auth)
    , m_pages(std::move(pages))
    , m_theme(theme)
    , m_controller(new OrganizationController(
          OrganizationRepository(ApiClient(services.makeHttpClient(), services.baseUrl)), auth, services.preferences,
          services.analytics, this))
{
    auto *router = new QWidget;
    router->setObjectName(QStringLiteral("organizationRouter"));
    m_stack = new QStackedLayout(router);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scope = new OrganizationScope(*m_controller, router);
    layout->addWidget(m_scope);

    connect(m_controller, &OrganizationController::changed, this, &OrganizationGate::refresh);
    refresh();
    (void)m_controller->loadMine();
}

OrganizationGate::~OrganizationGate()
{
    // The pages go before the controller they were built with.
    disconnect(m_controller, nullptr, this, nullptr);
    delete m_scope;
}

QWidget *OrganizationGate::build(Page page)
{
    switch (page) {
    case Page::Loading:
        return new LoadingScreen(m_theme);
    case Page::LoadFailed:
        return buildLoadFailed();
    case Page::CreateShop:
        return withLogOut(m_pages.createShop(*m_controller));
    case Page::Picker:
        return withLogOut(m_pages.storePicker(*m_controller));
    case Page::Shell:
        return m_pages.shell(*m_controller);
    }
    return nullptr;
}

QWidget *OrganizationGate::withLogOut(QWidget *page)
{
    auto *frame = new QWidget;
    frame->setObjectName(page->objectName() + QStringLiteral("Frame"));
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(24, 16, 24, 0);
    bar->addStretch(1);
    auto *logOut = new QPushButton(QStringLiteral("Log out"), frame);
    logOut->setObjectName(QStringLiteral("logOutButton"));
    logOut->setProperty("variant", QStringLiteral("secondary"));
    connect(logOut, &QPushButton::clicked, this, [this] { (void)m_auth.logout(); });
    bar->addWidget(logOut);
    layout->addLayout(bar);
    layout->addWidget(page, 1);
    return frame;
}

QWidget *OrganizationGate::buildLoadFailed()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("storesLoadFailed"));
    auto *outer = new QHBoxLayout(page);
    outer->setContentsMargins(24, 24, 24, 24);
    auto *column = new QWidget(page);
    column->setMaximumWidth(480);
    outer->addWidget(column, 1, Qt::AlignCenter);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto *icon = new QLabel(column);
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("cloud_off"), 40, m_theme.colors().error, AppIcons::Style::Filled,
                                     devicePixelRatioF()));
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    auto *message =
        createLabel(m_controller->errorMessage().value_or(QString()), m_theme, {.role = AppTheme::BodyLarge}, column);
    message->setObjectName(QStringLiteral("loadFailedMessage"));
    message->setAlignment(Qt::AlignCenter);
    layout->addWidget(message);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto *logOut = new QPushButton(QStringLiteral("Log out"), column);
    logOut->setObjectName(QStringLiteral("logOutButton"));
    logOut->setProperty("variant", QStringLiteral("secondary"));
    connect(logOut, &QPushButton::clicked, this, [this] { (void)m_auth.logout(); });
    auto *retry = new QPushButton(QStringLiteral("Try again"), column);
    retry->setObjectName(QStringLiteral("tryAgainButton"));
    connect(retry, &QPushButton::clicked, this, [this] { (void)m_controller->loadMine(); });
    buttons->addStretch(1);
    buttons->addWidget(logOut);
    buttons->addWidget(retry);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return page;
}

void OrganizationGate::show(QWidget *widget)
{
    if (m_stack->indexOf(widget) < 0)
        m_stack->addWidget(widget);
    m_stack->setCurrentWidget(widget);
}

void OrganizationGate::refresh()
{
    const OrganizationController &controller = *m_controller;
    Page page = Page::Loading;
    switch (controller.status()) {
    case OrganizationStatus::Unknown:
        page = Page::Loading;
        break;
    case OrganizationStatus::LoadFailed:
        page = Page::LoadFailed;
        break;
    case OrganizationStatus::None:
        page = Page::CreateShop;
        break;
    case OrganizationStatus::NeedsSelection:
        page = Page::Picker;
        break;
    case OrganizationStatus::Ready:
        page = Page::Shell;
        break;
    }
    const QString storeId = page == Page::Shell ? controller.organization()->id : QString();

    const bool switching = controller.isSwitching();
    const bool switchStarted = switching && !m_switching;
    const bool switchEnded = !switching && m_switching;
    m_switching = switching;
    // Nothing opened over the former store may outlive it.
    if (switchStarted) {
        if (Navigator *navigator = Navigator::of(this))
            navigator->clearRoutes();
    }

    // Opening the same store again (after a restore replaced its data) also builds a new shell,
    // so no page keeps what it read before.
    const bool reopened = switchEnded && page == Page::Shell && !controller.errorMessage();
    if (page != m_page || (page == Page::Shell && storeId != m_shellStoreId) || reopened) {
        QWidget *next = build(page);
        show(next);
        if (m_current)
            m_current->deleteLater();
        m_current = next;
        m_page = page;
        m_shellStoreId = storeId;
    }

    // The former shell stays alive, hidden under the loading cover, until the switch ends.
    if (switching && page == Page::Shell) {
        if (!m_cover)
            m_cover = new LoadingScreen(m_theme);
        show(m_cover);
    } else {
        if (m_cover)
            m_cover->deleteLater();
        m_cover = nullptr;
        show(m_current);
    }

    // The switch failed and the former store is still the active one.
    if (switchEnded && page == Page::Shell && controller.errorMessage())
        showSnackBar(this, *controller.errorMessage());
}

#include "moc_organization_gate.cpp"
