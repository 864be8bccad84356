#pragma once

#include "core/api/http_client.h"
#include "core/invoice/invoice_models.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>
#include <optional>

#include <qcorotask.h>

class AuthController;
class Clock;
class ClockTimer;

// One bill to export: its id, and the name a message uses for it (its number where known).
struct BulkExportBill {
    QString id;
    QString label;
};

// The file an export made, ready for the save dialog.
struct BulkExportFile {
    QString name;
    QByteArray bytes;
    int bills = 0;
    int documents = 0;
};

// Fetches the invoices of many bills one after another, paced for the back-end, and renders
// them as PDF documents of at most 150 invoices: one PDF, or a ZIP of several. A cancel (or an
// invoice that fails after its retries) stops the fetching; what was fetched until then is still
// rendered into the file, under names that count only those bills. Documents are rendered on a
// worker thread so the window keeps answering.
class BulkInvoiceExport : public QObject {
    Q_OBJECT
public:
    static constexpr int invoicesPerDocument = 150;
    static constexpr int pauseMs = 1100;
    // The waits before the retries of an invoice answered with 429; the last attempt is the fifth.
    static constexpr std::array<int, 4> retryWaitsMs{3000, 8000, 15000, 30000};

    // http is this export's own client, so a cancel can abort its request in flight.
    BulkInvoiceExport(AuthController &auth, std::shared_ptr<HttpClient> http, QString baseUrl, Clock &clock,
                      QObject *parent = nullptr);

    // Never raises: the outcome is read from file(), failure() and wasCancelled() afterwards.
    QCoro::Task<> run(QList<BulkExportBill> bills);
    // Aborts the request in flight and ends a pause or retry wait at once.
    void cancel();

    int fetched() const { return m_fetched; }
    int total() const { return m_total; }
    bool wasCancelled() const { return m_cancelled; }
    // The failure that stopped the export, naming the bill it stopped at.
    std::optional<QString> failure() const { return m_failure; }
    // None when nothing was fetched or rendering failed.
    const std::optional<BulkExportFile> &file() const { return m_file; }

    // The suggested name of an export of count bills in documents files; singleInvoiceNumber is
    // used for one bill.
    static QString fileName(int count, int documents, const QString &singleInvoiceNumber);

Q_SIGNALS:
    void progressChanged();

private:
    // None once the export was cancelled; failures after the retries propagate.
    QCoro::Task<std::optional<InvoiceView>> fetchInvoiceWithRetry(QString billId);
    QCoro::Task<> wait(int ms);
    void interrupt();

    AuthController &m_auth;
    std::shared_ptr<HttpClient> m_http;
    QString m_baseUrl;
    Clock &m_clock;
    QPointer<ClockTimer> m_wait;
    int m_fetched = 0;
    int m_total = 0;
    bool m_cancelled = false;
    std::optional<QString> m_failure;
    std::optional<BulkExportFile> m_file;
};
