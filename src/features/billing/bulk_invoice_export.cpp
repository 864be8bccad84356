#include "features/billing/bulk_invoice_export.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/auth/auth_controller.h"
#include "core/common/safe_file_name.h"
#include "core/common/user_error_text.h"
#include "core/invoice/invoice_pdf_worker.h"
#include "core/invoice/invoice_repository.h"
#include "platform/files/zip_archive_writer.h"
#include "platform/time/clock.h"
#include "platform/time/clock_timer.h"

#include <QCoroSignal>
#include <QTimer>

#include <exception>

namespace {

constexpr int tooManyRequests = 429;

struct RenderedDocument {
    QString entryName;
    QByteArray bytes;
    QDateTime renderedAt;
};

} // namespace

BulkInvoiceExport::BulkInvoiceExport(AuthController &auth, std::shared_ptr<HttpClient> http, QString baseUrl,
                                     Clock &clock, QObject *parent)
    : QObject(parent)
    , m_auth(auth)
    , m_http(std::move(http))
    , m_baseUrl(std::move(baseUrl))
    , m_clock(clock)
{
}

QString BulkInvoiceExport::fileName(int count, int documents, const QString &singleInvoiceNumber)
{
    if (documents > 1) {
        return QStringLiteral("Bills (") + QString::number(count) + QStringLiteral(" bills, ") +
               QString::number(documents) + QStringLiteral(" files).zip");
    }
    if (count == 1)
        return safeFileName(singleInvoiceNumber, QStringLiteral("Invoice")) + QStringLiteral(".pdf");
    return QStringLiteral("Bills (") + QString::number(count) + QStringLiteral(").pdf");
}

void BulkInvoiceExport::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    // Later, not inside the caller's click: ending the wait or the request resumes the export,
    // which may close the dialog whose button was pressed.
    QTimer::singleShot(0, this, &BulkInvoiceExport::interrupt);
}

void BulkInvoiceExport::interrupt()
{
    m_http->close();
    if (m_wait && m_wait->isActive()) {
        m_wait->stop();
        Q_EMIT m_wait->timeout();
    }
}

QCoro::Task<> BulkInvoiceExport::wait(int ms)
{
    if (m_cancelled)
        co_return;
    QPointer<ClockTimer> timer(m_clock.createTimer(this));
    timer->setSingleShot(true);
    m_wait = timer;
    timer->start(ms);
    co_await qCoro(timer.data(), &ClockTimer::timeout);
    if (timer)
        timer->deleteLater();
}

QCoro::Task<std::optional<InvoiceView>> BulkInvoiceExport::fetchInvoiceWithRetry(QString billId)
{
    QPointer<BulkInvoiceExport> guard(this);
    const InvoiceRepository repository{ApiClient(m_http, m_baseUrl)};
    const auto getInvoice = [repository, billId](QString token) { return repository.getInvoice(token, billId); };
    for (std::size_t retry = 0;; ++retry) {
        try {
            InvoiceView invoice = co_await m_auth.authorizedRequest(getInvoice);
            co_return invoice;
        } catch (const ApiException &e) {
            if (e.statusCode() != tooManyRequests || retry >= retryWaitsMs.size())
                throw;
        }
        if (!guard || m_cancelled)
            co_return std::nullopt;
        co_await wait(retryWaitsMs[retry]);
        if (!guard || m_cancelled)
            co_return std::nullopt;
    }
}

QCoro::Task<> BulkInvoiceExport::run(QList<BulkExportBill> bills)
{
    QPointer<BulkInvoiceExport> guard(this);
    m_total = int(bills.size());
    m_fetched = 0;
    m_cancelled = false;
    m_failure.reset();
    m_file.reset();
    Q_EMIT progressChanged();

    QList<RenderedDocument> documents;
    QList<InvoiceView> views;
    QString firstInvoiceNumber;
    try {
        // One turn per bill, and a last one that renders what the last document holds.
        for (qsizetype next = 0;; ++next) {
            bool fetching = next < bills.size() && !m_cancelled;
            if (fetching) {
                const BulkExportBill &bill = bills.at(next);
                std::optional<InvoiceView> invoice;
                std::optional<QString> failure;
                try {
                    invoice = co_await fetchInvoiceWithRetry(bill.id);
                } catch (...) {
                    failure = QStringLiteral("Stopped at bill ") + bill.label + QStringLiteral(": ") +
                              userErrorText(std::current_exception(), QStringLiteral("Could not generate the PDF."));
                }
                if (!guard)
                    co_return;
                // A request that the cancel aborted is no failure of the bill.
                if (m_cancelled || !invoice) {
                    if (!m_cancelled)
                        m_failure = failure;
                    fetching = false;
                } else {
                    if (m_fetched == 0)
                        firstInvoiceNumber = invoice->bill.invoiceNumber;
                    views.append(std::move(*invoice));
                    ++m_fetched;
                    Q_EMIT progressChanged();
                }
            }
            if (!views.isEmpty() && (views.size() == invoicesPerDocument || !fetching)) {
                const int first = m_fetched - int(views.size()) + 1;
                QList<InvoiceView> chunk = std::move(views);
                views.clear();
                QByteArray pdf = co_await buildInvoicesPdfOffThread(std::move(chunk));
                if (!guard)
                    co_return;
                documents.append({QStringLiteral("Bills (%1-%2).pdf").arg(first).arg(m_fetched), std::move(pdf),
                                  m_clock.now()});
            }
            if (!fetching)
                break;
            if (m_fetched < m_total)
                co_await wait(pauseMs);
            if (!guard)
                co_return;
        }
        if (documents.isEmpty())
            co_return;
        BulkExportFile file;
        file.bills = m_fetched;
        file.documents = int(documents.size());
        file.name = fileName(file.bills, file.documents, firstInvoiceNumber);
        if (documents.size() == 1) {
            file.bytes = documents.front().bytes;
        } else {
            ZipArchiveWriter zip;
            for (RenderedDocument &document : documents)
                zip.addEntry(document.entryName, std::move(document.bytes), document.renderedAt);
            file.bytes = zip.encode();
        }
        m_file = std::move(file);
    } catch (...) {
        if (guard) {
            m_file.reset();
            m_failure = userErrorText(std::current_exception(), QStringLiteral("Could not generate the PDF."));
        }
    }
}

#include "moc_bulk_invoice_export.cpp"
