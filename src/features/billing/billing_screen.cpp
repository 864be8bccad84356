#include "features/billing/billing_screen.h"

#include "core/api/api_client.h"
#include "core/auth/auth_controller.h"
#include "core/auth/auth_scope.h"
#include "core/billing/billing_controller.h"
#include "core/billing/billing_draft_store.h"
#include "core/layout/circular_progress_indicator.h"
#include "core/layout/titled_page.h"
#include "core/organization/organization_controller.h"
#include "core/organization/organization_scope.h"
#include "core/theme/app_theme.h"
#include "features/billing/billing_form_body.h"
#include "features/billing/billing_services_scope.h"
#include "platform/ui/navigator.h"

#include <QStackedWidget>
#include <QUuid>
#include <QVBoxLayout>

BillingScreen::BillingScreen(BillingScreenOptions options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("billingScreen"));
    const AppTheme &theme = AppTheme::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    m_spinner = new QWidget(m_stack);
    auto *spinner = new QVBoxLayout(m_spinner);
    spinner->addWidget(new CircularProgressIndicator(theme.colors().primary, m_spinner), 0, Qt::AlignCenter);
    m_stack->addWidget(m_spinner);
    const QString title = m_options.editingBill ? QStringLiteral("Edit bill") : QStringLiteral("Create Bill");
    m_page = new TitledPage(title, new QWidget, m_stack);
    m_stack->addWidget(m_page);
    m_stack->setCurrentWidget(m_spinner);
    column->addWidget(m_stack);
}

BillingScreen::~BillingScreen()
{
    // The form writes its draft as it goes, so it must go while the controller is still here.
    delete m_form;
}

BillingFormBody *BillingScreen::form() const
{
    return m_form;
}

bool BillingScreen::isShowingSpinner() const
{
    return m_stack->currentWidget() == m_spinner;
}

void BillingScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_controller)
        start();
}

void BillingScreen::start()
{
    AuthController &auth = AuthScope::of(this);
    const OrganizationController &organization = OrganizationScope::of(this);
    const BillingServices &services = BillingServicesScope::of(this);
    const QString organizationId = organization.organization() ? organization.organization()->id : QString();
    const auto api = [&services] { return ApiClient(services.invoices.makeHttpClient(), services.invoices.baseUrl); };
    const BillingControllerServices controllerServices{auth, services.preferences, services.clock, organizationId};

    if (!m_options.editingBill) {
        BillingDraftStore drafts(services.preferences, organizationId);
        DraftTabIndex index = drafts.loadIndex(auth);
        if (index.tabIds.isEmpty()) {
            m_tabId = QUuid::createUuid().toString(QUuid::WithoutBraces);
            index = DraftTabIndex{{m_tabId}, m_tabId};
            drafts.saveIndex(auth, index);
        } else {
            m_tabId = index.tabIds.first();
        }
    }
    m_controller = new BillingController(BillingRepository(api()), ProductRepository(api()),
                                         CustomerRepository(api()), AccountRepository(api()), controllerServices,
                                         m_options.editingBill, m_tabId, this);
    connect(m_controller, &BillingController::changed, this, &BillingScreen::refresh);

    // Loading first: the form takes its starting texts once the loaded values are in.
    (void)m_controller->load();
    std::function<void()> onCompleted;
    if (!m_options.editingBill)
        onCompleted = [this] { closeCompletedTab(); };
    m_form = new BillingFormBody(*m_controller, std::move(onCompleted));
    m_form->setObjectName(m_options.editingBill ? QStringLiteral("edit-") + m_options.editingBill->id : m_tabId);
    QWidget *placeholder = m_page->body();
    placeholder->setLayout(new QVBoxLayout);
    placeholder->layout()->setContentsMargins(0, 0, 0, 0);
    placeholder->layout()->addWidget(m_form);
    refresh();
}

void BillingScreen::refresh()
{
    // An edited bill shows nothing until its values are in the controller.
    const bool waiting = !m_controller
                         || (m_options.editingBill && m_controller->isBusy() && m_controller->accounts().isEmpty());
    m_stack->setCurrentWidget(waiting ? m_spinner : static_cast<QWidget *>(m_page));
}

void BillingScreen::closeCompletedTab()
{
    AuthController &auth = AuthScope::of(this);
    const OrganizationController &organization = OrganizationScope::of(this);
    const BillingServices &services = BillingServicesScope::of(this);
    BillingDraftStore drafts(services.preferences,
                             organization.organization() ? organization.organization()->id : QString());
    DraftTabIndex index = drafts.loadIndex(auth);
    index.tabIds.removeAll(m_tabId);
    if (index.activeTabId == m_tabId)
        index.activeTabId = index.tabIds.isEmpty() ? std::nullopt : std::optional<QString>(index.tabIds.first());
    drafts.saveIndex(auth, index);
    Navigator::popRoute(this);
}

QCoro::Task<std::optional<Bill>> openBillingScreen(const QWidget *context, BillingScreenOptions options)
{
    OrganizationController &organization = OrganizationScope::of(context);
    auto *page = new OrganizationScope(organization, new BillingScreen(std::move(options)));
    const Navigator::Result answer = co_await pushPage(context, page);
    if (answer && answer->canConvert<Bill>())
        co_return answer->value<Bill>();
    co_return std::nullopt;
}

#include "moc_billing_screen.cpp"
