#pragma once

#include "core/common/request_generation.h"
#include "core/quotations/quotation_repository.h"

#include <QList>
#include <QObject>

#include <optional>

class AuthController;

// The state behind one quotation-type list: the documents of the last successful load with the
// back-end's total, and the conversion and deletion of a document. Nothing raises; a failure's
// text is kept in error() until the next operation clears it. Emits changed() after every change.
class QuotationsListController : public QObject {
    Q_OBJECT
public:
    QuotationsListController(QuotationRepository repository, AuthController &auth, QObject *parent = nullptr);

    bool isLoading() const { return m_loading; }
    std::optional<QString> error() const { return m_error; }
    const QList<Bill> &items() const { return m_items; }
    qint64 total() const { return m_total; }

    // Only the latest of overlapping loads replaces the items and total, sets the error and
    // clears the loading flag; a failure keeps what was shown before.
    QCoro::Task<> load();
    // The bill the document became, after the list has been reloaded; none on failure, without a
    // reload.
    QCoro::Task<std::optional<Bill>> convert(QString id, ConvertQuotationInput input);
    // True after the deletion and the reload; false on failure, without a reload.
    QCoro::Task<bool> remove(QString id);

Q_SIGNALS:
    void changed();

private:
    QuotationRepository m_repository;
    AuthController &m_auth;
    RequestGeneration m_loads;
    bool m_loading = false;
    std::optional<QString> m_error;
    QList<Bill> m_items;
    qint64 m_total = 0;
};
