#include "features/billing/billing_screen.h"

#include "core/common/label_factory.h"
#include "core/layout/titled_page.h"
#include "core/organization/organization_scope.h"
#include "core/theme/app_theme.h"
#include "platform/ui/navigator.h"

#include <QLabel>
#include <QVBoxLayout>

BillingScreen::BillingScreen(BillingScreenOptions options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("billingScreen"));
    const AppTheme &theme = AppTheme::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget(this);
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(24, 24, 24, 24);
    QLabel *message = createLabel(QStringLiteral("Bill entry will appear here."), theme,
                                  {.role = AppTheme::BodyLarge}, body);
    message->setObjectName(QStringLiteral("billingPlaceholder"));
    message->setAlignment(Qt::AlignCenter);
    bodyColumn->addWidget(message, 1);
    const QString title = m_options.editingBill ? m_options.editingBill->invoiceNumber : QStringLiteral("Billing");
    column->addWidget(new TitledPage(title, body, this));
}

QCoro::Task<> openBillingScreen(const QWidget *context, BillingScreenOptions options)
{
    OrganizationController &organization = OrganizationScope::of(context);
    auto *page = new OrganizationScope(organization, new BillingScreen(std::move(options)));
    co_await pushPage(context, page);
}

#include "moc_billing_screen.cpp"
