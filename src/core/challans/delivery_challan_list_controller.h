#pragma once

#include "core/challans/delivery_challan_repository.h"
#include "core/common/request_generation.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class AuthController;
class Clock;
class Debouncer;

// The challan list with its search. Typing loads once, 400 ms after the last change; only the
// latest of overlapping loads replaces the rows and the error and clears the loading flag.
class DeliveryChallanListController : public QObject {
    Q_OBJECT
public:
    static constexpr int kSearchDebounceMs = 400;

    DeliveryChallanListController(DeliveryChallanRepository repository, AuthController &auth, Clock &clock,
                                  QObject *parent = nullptr);

    bool isLoading() const { return m_loading; }
    std::optional<QString> errorMessage() const { return m_error; }
    const QList<DeliveryChallanListItem> &items() const { return m_items; }
    qint64 total() const { return m_total; }
    QString search() const { return m_search; }

    // Never raises; a failure keeps the rows and total shown before.
    QCoro::Task<> load();
    // Keeps the text trimmed and restarts the wait; does not notify.
    void setSearch(const QString &text);
    // Drops a pending search load.
    void dispose();

Q_SIGNALS:
    void changed();

private:
    DeliveryChallanRepository m_repository;
    AuthController &m_auth;
    Debouncer *m_debounce;
    RequestGeneration m_loads;
    bool m_loading = false;
    std::optional<QString> m_error;
    QList<DeliveryChallanListItem> m_items;
    qint64 m_total = 0;
    QString m_search;
};
