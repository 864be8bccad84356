#include "core/billing/billing_repository.h"

#include "core/api/api_path.h"
#include "core/api/query_string.h"
#include "core/api/record_requests.h"

BillingRepository::BillingRepository(ApiClient api)
    : m_api(std::move(api))
{
}

QString BillingRepository::listPath(const BillListQuery &query)
{
    QueryString q;
    if (query.search)
        q.addOptional(QStringLiteral("search"), *query.search);
    const auto addGiven = [&q](const QString &key, const std::optional<QString> &value) {
        if (value)
            q.add(key, *value);
    };
    addGiven(QStringLiteral("dateFrom"), query.dateFrom);
    addGiven(QStringLiteral("dateTo"), query.dateTo);
    addGiven(QStringLiteral("paymentStatus"), query.paymentStatus);
    addGiven(QStringLiteral("sortBy"), query.sortBy);
    addGiven(QStringLiteral("sortOrder"), query.sortOrder);
    if (query.page)
        q.add(QStringLiteral("page"), QString::number(*query.page));
    if (query.pageSize)
        q.add(QStringLiteral("pageSize"), QString::number(*query.pageSize));
    return q.appendTo(ApiPath{"bills"});
}

QCoro::Task<BillPage> BillingRepository::list(QString bearerToken, BillListQuery query) const
{
    return getRecord<BillPage>(m_api, listPath(query), bearerToken);
}

QCoro::Task<Bill> BillingRepository::getOne(QString bearerToken, QString billId) const
{
    return getRecord<Bill>(m_api, ApiPath{"bills", billId}, bearerToken);
}

QCoro::Task<> BillingRepository::remove(QString bearerToken, QString billId, QString reason) const
{
    const QString path = QueryString().add(QStringLiteral("reason"), reason).appendTo(ApiPath{"bills", billId});
    return deleteAt(m_api, path, bearerToken);
}

QCoro::Task<BillPreview> BillingRepository::preview(QString bearerToken, CreateBillInput input) const
{
    return postRecord<BillPreview>(m_api, ApiPath{"bills", "preview"}, input.toJson(), bearerToken);
}

QCoro::Task<Bill> BillingRepository::create(QString bearerToken, CreateBillInput input, QString idempotencyKey) const
{
    return createRecord<Bill>(m_api, ApiPath{"bills"}, input.toJson(), bearerToken, idempotencyKey);
}

QCoro::Task<Bill> BillingRepository::update(QString bearerToken, QString billId, UpdateBillInput input, std::optional<qint64> version) const
{
    return patchRecord<Bill>(m_api, ApiPath{"bills", billId}, input.toJson(), bearerToken, version);
}

QCoro::Task<Bill> BillingRepository::applyCreditNote(QString bearerToken, QString billId,
                                                     ApplyCreditNoteInput input, QString idempotencyKey) const
{
    return createRecord<Bill>(m_api, ApiPath{"bills", billId, "apply-credit-note"}, input.toJson(), bearerToken,
                              idempotencyKey);
}

QCoro::Task<PaymentReminderResult> BillingRepository::sendReminder(QString bearerToken, QString billId,
                                                                   QString idempotencyKey) const
{
    return createRecord<PaymentReminderResult>(m_api, ApiPath{"bills", billId, "reminders"}, Json::object(),
                                               bearerToken, idempotencyKey);
}

QCoro::Task<Bill> BillingRepository::recordPayment(QString bearerToken, QString billId,
                                                   RecordBillPaymentInput input, QString idempotencyKey) const
{
    return createRecord<Bill>(m_api, ApiPath{"bills", billId, "payments"}, input.toJson(), bearerToken,
                              idempotencyKey);
}
