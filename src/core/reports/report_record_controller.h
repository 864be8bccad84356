#pragma once

#include "core/auth/auth_controller.h"
#include "core/reports/report_controller.h"

#include <QPointer>

#include <optional>

// The report controller of one report: its repository (a ReportRepository) and the record of
// the last successful load, which stays while a later load runs or fails.
template <typename Repository>
class ReportRecordController : public ReportController {
public:
    using Record = typename Repository::RecordType;

    ReportRecordController(Repository repository, AuthController &auth, Clock &clock, QString loadFailureText,
                           bool dated, QObject *parent)
        : ReportController(auth, clock, std::move(loadFailureText), dated, parent)
        , m_repository(std::move(repository))
    {
    }

    const std::optional<Record> &report() const { return m_report; }
    bool hasReport() const override { return m_report.has_value(); }

    QCoro::Task<> load() override
    {
        QPointer<ReportController> guard(this);
        const RequestGeneration::Token token = beginLoad();
        const std::optional<ReportDayRange> days = requestDays();
        const Repository repository = m_repository;
        std::optional<Record> record;
        std::exception_ptr failure;
        try {
            const auto fetch = [repository, days](QString accessToken) {
                return repository.getReport(accessToken, days);
            };
            record = co_await auth().authorizedRequest(fetch);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!guard || !isCurrentLoad(token))
            co_return;
        if (record)
            m_report = std::move(record);
        endLoad(failure);
    }

    QCoro::Task<std::optional<QByteArray>> exportFile(ExportKind kind) override
    {
        QPointer<ReportController> guard(this);
        beginExport(kind);
        const std::optional<ReportDayRange> days = requestDays();
        const Repository repository = m_repository;
        std::optional<QByteArray> bytes;
        std::exception_ptr failure;
        try {
            const auto fetch = [repository, days, kind](QString accessToken) {
                return kind == ExportKind::csv ? repository.exportCsv(accessToken, days)
                                               : repository.exportXlsx(accessToken, days);
            };
            bytes = co_await auth().authorizedRequest(fetch);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!guard)
            co_return std::nullopt;
        endExport(kind, failure);
        co_return bytes;
    }

protected:
    // What the next load and exports ask with: a controller with keys of its own (an account)
    // sets them here; a request takes its copy when it starts.
    Repository &repository() { return m_repository; }

private:
    Repository m_repository;
    std::optional<Record> m_report;
};
