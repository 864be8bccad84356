#pragma once

#include "core/auth/auth_controller.h"
#include "core/common/request_generation.h"
#include "core/common/user_error_text.h"
#include "core/returns/return_list_signals.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

// The recorded returns of one kind behind a list. Only the latest of overlapping loads replaces
// the rows and the error and clears the loading flag; a failure keeps the rows shown before and
// reads as the back-end's message, or as the kind's own sentence for any other failure.
template <typename Result>
class ReturnListLoader : public ReturnListSignals {
public:
    using Fetch = std::function<QCoro::Task<QList<Result>>(QString)>;

    bool isLoading() const { return m_loading; }
    std::optional<QString> errorMessage() const { return m_error; }
    const QList<Result> &items() const { return m_items; }

    // Never raises.
    QCoro::Task<> load()
    {
        QPointer<ReturnListSignals> guard(this);
        const RequestGeneration::Token generation = m_loads.next();
        m_loading = true;
        m_error.reset();
        Q_EMIT changed();
        try {
            const Fetch fetch = m_fetch;
            QList<Result> items = co_await m_auth.authorizedRequest(fetch);
            if (!guard || !m_loads.isCurrent(generation))
                co_return;
            m_items = std::move(items);
        } catch (...) {
            const QString message = userErrorText(std::current_exception(), m_failure);
            if (!guard || !m_loads.isCurrent(generation))
                co_return;
            m_error = message;
        }
        m_loading = false;
        Q_EMIT changed();
    }

protected:
    ReturnListLoader(Fetch fetch, QString failure, AuthController &auth, QObject *parent)
        : ReturnListSignals(parent)
        , m_fetch(std::move(fetch))
        , m_failure(std::move(failure))
        , m_auth(auth)
    {
    }

private:
    Fetch m_fetch;
    QString m_failure;
    AuthController &m_auth;
    RequestGeneration m_loads;
    bool m_loading = false;
    std::optional<QString> m_error;
    QList<Result> m_items;
};
