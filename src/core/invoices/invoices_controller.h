#pragma once

#include "core/common/request_generation.h"
#include "core/invoices/invoices_repository.h"
#include "core/reports/report_period_controller_mixin.h"

#include <QString>

#include <optional>

class AuthController;

// The register of a period, narrowed by one document type and a search text. Every change of
// period, type or text loads again at once, even when the value is the one in force; loads
// overlap while the user types, and only the latest one writes the report and the error and
// clears isLoading, so an overtaken reply never shows under newer filters. A failed load keeps
// the report it had.
class InvoicesController : public ReportPeriodControllerMixin {
    Q_OBJECT
public:
    static inline const QString loadFailureText = QStringLiteral("Failed to load invoices.");

    InvoicesController(InvoicesRepository repository, AuthController &auth, Clock &clock, QObject *parent = nullptr);

    bool isLoading() const { return m_loading; }
    const std::optional<QString> &error() const { return m_error; }
    const std::optional<InvoicesReport> &report() const { return m_report; }
    // One type word, or none for every type.
    const std::optional<QString> &typeFilter() const { return m_typeFilter; }
    // As typed; a load sends it trimmed, and not at all when that leaves nothing.
    const QString &searchQuery() const { return m_searchQuery; }

    void setTypeFilter(const std::optional<QString> &type);
    void setSearchQuery(const QString &text);

    QCoro::Task<> load() override;

private:
    InvoicesRepository m_repository;
    AuthController &m_auth;
    RequestGeneration m_loads;
    bool m_loading = false;
    std::optional<QString> m_error;
    std::optional<InvoicesReport> m_report;
    std::optional<QString> m_typeFilter;
    QString m_searchQuery;
};
