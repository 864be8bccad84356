#include "core/reports/report_controller.h"

#include "core/common/user_error_text.h"

ReportController::ReportController(AuthController &auth, Clock &clock, QString loadFailureText, bool dated,
                                   QObject *parent)
    : ReportPeriodControllerMixin(clock, parent)
    , m_auth(auth)
    , m_loadFailureText(std::move(loadFailureText))
    , m_dated(dated)
{
}

std::optional<ReportDayRange> ReportController::requestDays() const
{
    if (!m_dated)
        return std::nullopt;
    return range();
}

RequestGeneration::Token ReportController::beginLoad()
{
    const RequestGeneration::Token token = m_loads.next();
    m_loading = true;
    m_error.reset();
    m_loadError.reset();
    Q_EMIT changed();
    return token;
}

void ReportController::endLoad(const std::exception_ptr &failure)
{
    if (failure) {
        m_error = userErrorText(failure, m_loadFailureText);
        m_loadError = m_error;
    }
    m_loading = false;
    Q_EMIT changed();
}

void ReportController::beginExport(ExportKind kind)
{
    (kind == ExportKind::csv ? m_exportingCsv : m_exportingXlsx) = true;
    Q_EMIT changed();
}

void ReportController::endExport(ExportKind kind, const std::exception_ptr &failure)
{
    if (failure) {
        const QString otherwise = kind == ExportKind::csv ? QStringLiteral("Failed to export CSV.")
                                                          : QStringLiteral("Failed to export Excel.");
        m_error = userErrorText(failure, otherwise);
    }
    (kind == ExportKind::csv ? m_exportingCsv : m_exportingXlsx) = false;
    Q_EMIT changed();
}

#include "moc_report_controller.cpp"
