#pragma once

#include "core/api/api_client.h"
#include "core/billing/bill_models.h"

#include <optional>

// The filters and paging of the bills list; each is sent only when given.
struct BillListQuery {
    std::optional<QString> search; // not sent when empty either
    std::optional<QString> dateFrom;
    std::optional<QString> dateTo;
    std::optional<QString> paymentStatus;
    std::optional<QString> sortBy;
    std::optional<QString> sortOrder;
    std::optional<int> page;
    std::optional<int> pageSize;
};

// The "/bills" family. Every call takes the bearer token first and catches nothing; ids go into
// paths as raw segments, encoded on the way. A create or payment also takes its action's
// idempotency key.
class BillingRepository {
public:
    explicit BillingRepository(ApiClient api);

    QCoro::Task<BillPage> list(QString bearerToken, BillListQuery query = {}) const;
    QCoro::Task<Bill> getOne(QString bearerToken, QString billId) const;
    // The reason is always sent, even empty.
    QCoro::Task<> remove(QString bearerToken, QString billId, QString reason) const;
    QCoro::Task<BillPreview> preview(QString bearerToken, CreateBillInput input) const;
    QCoro::Task<Bill> create(QString bearerToken, CreateBillInput input, QString idempotencyKey) const;
    QCoro::Task<Bill> update(QString bearerToken, QString billId, UpdateBillInput input, std::optional<qint64> version) const;
    // Each goes with its action's idempotency key.
    QCoro::Task<Bill> applyCreditNote(QString bearerToken, QString billId, ApplyCreditNoteInput input,
                                      QString idempotencyKey) const;
    QCoro::Task<PaymentReminderResult> sendReminder(QString bearerToken, QString billId, QString idempotencyKey) const;
    QCoro::Task<Bill> recordPayment(QString bearerToken, QString billId, RecordBillPaymentInput input,
                                    QString idempotencyKey) const;

    // The path of list(): "/bills" alone when nothing is set.
    static QString listPath(const BillListQuery &query);

private:
    ApiClient m_api;
};
