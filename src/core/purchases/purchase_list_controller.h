#pragma once

#include "core/common/request_generation.h"
#include "core/purchases/purchase_repository.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class AuthController;
class Clock;
class Debouncer;

// The purchases list: the first page the back-end returns for the search text, and its total.
// Typing loads once, 400 ms after the last change.
class PurchaseListController : public QObject {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 400;

    PurchaseListController(PurchaseRepository repository, AuthController &auth, Clock &clock,
                           QObject *parent = nullptr);

    bool isLoading() const { return m_loading; }
    std::optional<QString> error() const { return m_error; }
    const QList<PurchaseListItem> &items() const { return m_items; }
    qint64 total() const { return m_total; }
    QString search() const { return m_search; }

    // Never raises. Only the latest of overlapping loads replaces the rows and the total, sets
    // the error and clears the loading flag; a failure keeps the rows shown before.
    QCoro::Task<> load();

    // Stores the text trimmed and restarts the wait; no notification.
    void setSearch(const QString &text);

    // Drops a pending search; nothing loads after it.
    void dispose();

Q_SIGNALS:
    void changed();

private:
    PurchaseRepository m_repository;
    AuthController &m_auth;
    Debouncer *m_searchDelay;

    RequestGeneration m_loads;
    bool m_loading = false;
    std::optional<QString> m_error;
    QList<PurchaseListItem> m_items;
    qint64 m_total = 0;
    QString m_search;
};
