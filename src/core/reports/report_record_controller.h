#pragma once

#include "core/reports/report_fetch_controller.h"

#include <optional>

// The report controller of one report: its repository (a ReportRepository) and the record of
// the last successful load, which stays while a later load runs or fails.
template <typename Repository>
class ReportRecordController : public ReportFetchController {
public:
    using Record = typename Repository::RecordType;

    ReportRecordController(Repository repository, AuthController &auth, Clock &clock, QString loadFailureText,
                           bool dated, QObject *parent)
        : ReportFetchController(auth, clock, std::move(loadFailureText), dated, parent)
        , m_repository(std::move(repository))
    {
    }

    const std::optional<Record> &report() const { return m_report; }
    bool hasReport() const override { return m_report.has_value(); }

    QCoro::Task<> load() override
    {
        const auto fetch = [repository = m_repository, days = requestDays()](QString accessToken) {
            return repository.getReport(accessToken, days);
        };
        return this->loadInto(m_report, fetch);
    }

    QCoro::Task<std::optional<QByteArray>> exportFile(ExportKind kind) override
    {
        const auto fetch = [repository = m_repository, days = requestDays(), kind](QString accessToken) {
            return kind == ExportKind::csv ? repository.exportCsv(accessToken, days) : repository.exportXlsx(accessToken, days);
        };
        return this->exportWith(kind, fetch);
    }

protected:
    // What the next load and exports ask with: a controller with keys of its own (an account)
    // sets them here; a request takes its copy when it starts.
    Repository &repository() { return m_repository; }
    const Repository &repository() const { return m_repository; }
    // Forgets the held record (the next load's key changed, so it no longer describes it).
    void dropReport() { m_report.reset(); }

private:
    Repository m_repository;
    std::optional<Record> m_report;
};
