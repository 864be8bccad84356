#pragma once

#include "features/billing/billing_services.h"

#include <QWidget>

// Hands BillingServices to the bills pages below it, and through their openers to the pages
// they push.
class BillingServicesScope : public QWidget {
    Q_OBJECT
public:
    BillingServicesScope(BillingServices services, QWidget *child, QWidget *parent = nullptr);

    const BillingServices &services() const { return m_services; }

    // The services of the nearest scope above widget; warns and throws MissingScopeError without
    // one (see scope_lookup.h).
    static const BillingServices &of(const QWidget *widget);

private:
    BillingServices m_services;
};
