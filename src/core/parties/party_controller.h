#pragma once

#include "core/common/request_generation.h"
#include "core/parties/party_repository.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AuthController;

// The state behind a party list screen (customers or suppliers): the first page with its total,
// the search text, a loading flag and an error text. Emits changed() after every change.
class PartyController : public QObject {
    Q_OBJECT
public:
    PartyController(PartyRepository repository, AuthController &auth, QObject *parent = nullptr);

    bool isLoading() const { return m_loading; }
    std::optional<QString> error() const { return m_error; }
    const QList<Party> &parties() const { return m_parties; }
    qint64 total() const { return m_total; }
    QString query() const { return m_query; }

    // Fetches the list for query(). Never raises. Only the latest of overlapping loads applies
    // its reply and clears the loading flag; a failure keeps the list shown before.
    QCoro::Task<> load();
    // The text as given (the screen trims it); empty sends no search key.
    QCoro::Task<> search(QString text);

    // True on success, after the reload; false with error() set. Never raise.
    QCoro::Task<bool> createParty(PartyInput input);
    QCoro::Task<bool> updateParty(QString partyId, PartyInput input);
    QCoro::Task<bool> deleteParty(QString partyId);

Q_SIGNALS:
    void changed();

private:
    using Request = std::function<QCoro::Task<>(QString token)>;
    QCoro::Task<bool> mutate(Request request);

    PartyRepository m_repository;
    AuthController &m_auth;

    RequestGeneration m_loads;
    bool m_loading = false;
    std::optional<QString> m_error;
    QList<Party> m_parties;
    qint64 m_total = 0;
    QString m_query;
};
