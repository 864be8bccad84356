#include "features/billing/billing_services_scope.h"

#include "platform/ui/scope_lookup.h"

#include <QVBoxLayout>

BillingServicesScope::BillingServicesScope(BillingServices services, QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(child);
}

const BillingServices &BillingServicesScope::of(const QWidget *widget)
{
    return requireScope<BillingServicesScope>(widget).services();
}

#include "moc_billing_services_scope.cpp"
