#pragma once

#include "core/common/request_generation.h"
#include "core/dashboard/dashboard_repository.h"

#include <QObject>
#include <QString>

#include <optional>

class AuthController;

// The dashboard's figures: the last summary that arrived whole, a loading flag and the text of
// the last failure. Emits changed() after every change.
class DashboardController : public QObject {
    Q_OBJECT
public:
    static QString loadFailureText();

    DashboardController(DashboardRepository repository, AuthController &auth, QObject *parent = nullptr);

    bool isLoading() const { return m_loading; }
    const std::optional<QString> &error() const { return m_error; }
    // None until a load succeeded; then the latest that did, kept through later failures.
    const std::optional<DashboardSummary> &summary() const { return m_summary; }

    // Fetches the summary again. Only the latest of overlapping loads stores its reply or its
    // failure and clears the loading flag. Never raises.
    QCoro::Task<> load();

Q_SIGNALS:
    void changed();

private:
    DashboardRepository m_repository;
    AuthController &m_auth;
    RequestGeneration m_loads;
    bool m_loading = false;
    std::optional<QString> m_error;
    std::optional<DashboardSummary> m_summary;
};
