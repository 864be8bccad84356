#include "features/purchases/purchase_detail_screen.h"

#include "core/common/label_factory.h"
#include "core/layout/titled_page.h"
#include "core/organization/organization_scope.h"
#include "core/permissions/permission_map.h"
#include "core/theme/app_theme.h"
#include "platform/ui/navigator.h"

#include <QLabel>
#include <QVBoxLayout>

PurchaseDetailScreen::PurchaseDetailScreen(QString purchaseId, QWidget *parent)
    : QWidget(parent)
    , m_purchaseId(std::move(purchaseId))
{
    setObjectName(QStringLiteral("purchaseDetailScreen"));
    const AppTheme &theme = AppTheme::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget(this);
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(24, 24, 24, 24);
    QLabel *message = createLabel(QStringLiteral("Purchase ") + m_purchaseId
                                      + QStringLiteral(": its details will be shown here."),
                                  theme, {.role = AppTheme::BodyLarge}, body);
    message->setObjectName(QStringLiteral("purchaseDetailPlaceholder"));
    message->setAlignment(Qt::AlignCenter);
    bodyColumn->addWidget(message, 1);
    column->addWidget(new TitledPage(QStringLiteral("Purchase"), body, this));
}

void PurchaseDetailScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_canManage)
        m_canManage = OrganizationScope::permissions(this).canManage(PermissionModule::Purchases);
}

QCoro::Task<> openPurchaseDetailScreen(const QWidget *context, QString purchaseId)
{
    OrganizationController &organization = OrganizationScope::of(context);
    auto *page = new OrganizationScope(organization, new PurchaseDetailScreen(std::move(purchaseId)));
    co_await pushPage(context, page);
}

#include "moc_purchase_detail_screen.cpp"
