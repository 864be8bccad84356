#pragma once

#include "core/common/request_generation.h"
#include "core/returns/return_repository.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class AuthController;

// The recorded sale returns behind the list. Only the latest of overlapping loads replaces the
// rows and the error and clears the loading flag; a failure keeps the rows shown before.
class ReturnListController : public QObject {
    Q_OBJECT
public:
    ReturnListController(ReturnRepository repository, AuthController &auth, QObject *parent = nullptr);

    bool isLoading() const { return m_loading; }
    std::optional<QString> errorMessage() const { return m_error; }
    const QList<ReturnResult> &items() const { return m_items; }

    // Never raises.
    QCoro::Task<> load();

Q_SIGNALS:
    void changed();

private:
    ReturnRepository m_repository;
    AuthController &m_auth;
    RequestGeneration m_loads;
    bool m_loading = false;
    std::optional<QString> m_error;
    QList<ReturnResult> m_items;
};
