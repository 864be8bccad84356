#pragma once

#include "core/api/api_client.h"
#include "core/tax/tax_models.h"

#include <QList>

// The "/tax-rules" and "/tax-groups" families. Every call takes the bearer token first; ids go
// into paths encoded.
class TaxRepository {
public:
    explicit TaxRepository(ApiClient api);

    // An empty body counts as no rules.
    QCoro::Task<QList<TaxRule>> listRules(QString bearerToken) const;
    QCoro::Task<TaxRule> createRule(QString bearerToken, CreateTaxRuleInput input, QString idempotencyKey) const;
    QCoro::Task<> deleteRule(QString bearerToken, QString ruleId) const;

    // An empty body counts as no groups.
    QCoro::Task<QList<TaxGroup>> listGroups(QString bearerToken) const;
    QCoro::Task<TaxGroup> createGroup(QString bearerToken, QString name, QString idempotencyKey) const;
    QCoro::Task<> deleteGroup(QString bearerToken, QString groupId) const;

private:
    ApiClient m_api;
};
