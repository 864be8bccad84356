#pragma once

#include "core/common/request_generation.h"
#include "core/reports/report_period_controller_mixin.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

class AuthController;

// What every report controller holds beside its record: the loading and export flags and the
// last failure's text. Loads overlap when the period changes quickly; only the latest one
// writes the record and the error and clears isLoading, so an older reply never lands under a
// newer period. A report without a period sends no query and ignores the period setters.
class ReportController : public ReportPeriodControllerMixin {
    Q_OBJECT
public:
    enum class ExportKind { csv, xlsx };

    bool isLoading() const { return m_loading; }
    // The text of the last failed load or export.
    const std::optional<QString> &error() const { return m_error; }
    // The text of the latest load when it failed; cleared when the next load starts.
    const std::optional<QString> &loadError() const { return m_loadError; }
    bool isExportingCsv() const { return m_exportingCsv; }
    bool isExportingXlsx() const { return m_exportingXlsx; }
    bool isExporting(ExportKind kind) const { return kind == ExportKind::csv ? m_exportingCsv : m_exportingXlsx; }
    bool isDated() const { return m_dated; }

    virtual bool hasReport() const = 0;

    // The file's bytes; none when the export failed (its text in error()). Never raises.
    virtual QCoro::Task<std::optional<QByteArray>> exportFile(ExportKind kind) = 0;
    QCoro::Task<std::optional<QByteArray>> exportCsv() { return exportFile(ExportKind::csv); }
    QCoro::Task<std::optional<QByteArray>> exportXlsx() { return exportFile(ExportKind::xlsx); }

protected:
    ReportController(AuthController &auth, Clock &clock, QString loadFailureText, bool dated, QObject *parent);

    AuthController &auth() const { return m_auth; }
    // The days a request sends: the period's, or none for a report without one.
    std::optional<ReportDayRange> requestDays() const;

    // Marks a load as started and returns its generation.
    RequestGeneration::Token beginLoad();
    bool isCurrentLoad(RequestGeneration::Token token) const { return m_loads.isCurrent(token); }
    // Ends the current load: failure null when the record was kept.
    void endLoad(const std::exception_ptr &failure);
    void beginExport(ExportKind kind);
    void endExport(ExportKind kind, const std::exception_ptr &failure);

private:
    AuthController &m_auth;
    QString m_loadFailureText;
    bool m_dated;
    RequestGeneration m_loads;
    bool m_loading = false;
    std::optional<QString> m_error;
    std::optional<QString> m_loadError;
    bool m_exportingCsv = false;
    bool m_exportingXlsx = false;
};
