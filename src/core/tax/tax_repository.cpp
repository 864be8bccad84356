#include "core/tax/tax_repository.h"

#include "core/api/api_path.h"
#include "core/api/record_requests.h"

TaxRepository::TaxRepository(ApiClient api)
    : m_api(std::move(api))
{
}

QCoro::Task<QList<TaxRule>> TaxRepository::listRules(QString bearerToken) const
{
    return getRecords<TaxRule>(m_api, ApiPath{"tax-rules"}, bearerToken);
}

QCoro::Task<TaxRule> TaxRepository::createRule(QString bearerToken, CreateTaxRuleInput input,
                                               QString idempotencyKey) const
{
    return createRecord<TaxRule>(m_api, ApiPath{"tax-rules"}, input.toJson(), bearerToken, idempotencyKey);
}

QCoro::Task<> TaxRepository::deleteRule(QString bearerToken, QString ruleId) const
{
    return deleteAt(m_api, ApiPath{"tax-rules", ruleId}, bearerToken);
}

QCoro::Task<QList<TaxGroup>> TaxRepository::listGroups(QString bearerToken) const
{
    return getRecords<TaxGroup>(m_api, ApiPath{"tax-groups"}, bearerToken);
}

QCoro::Task<TaxGroup> TaxRepository::createGroup(QString bearerToken, QString name, QString idempotencyKey) const
{
    return createRecord<TaxGroup>(m_api, ApiPath{"tax-groups"}, Json{{"name", toJson(name)}}, bearerToken,
                                  idempotencyKey);
}

QCoro::Task<> TaxRepository::deleteGroup(QString bearerToken, QString groupId) const
{
    return deleteAt(m_api, ApiPath{"tax-groups", groupId}, bearerToken);
}
