#pragma once

#include "core/auth/auth_repository.h"

#include <QObject>
#include <QStringList>

#include <optional>

class SecureStore;

// Sessions signed out here that the back-end has not ended yet. Each one's refresh token is kept
// in the credential store, and nowhere else, from the moment the user signs out until the
// back-end has ended its session, so that a sign-out the back-end could not take (no reply, a
// server fault) is asked again at the next start or sign-in.
class PendingSignOuts : public QObject {
    Q_OBJECT
public:
    static inline const QString storeKey = QStringLiteral("auth.pendingSignOuts");
    // Kept at most, the newest: a refresh token dies on the back-end after a month anyway.
    static constexpr int capacity = 16;

    PendingSignOuts(AuthRepository repository, SecureStore &store, QObject *parent = nullptr);

    // Asks the back-end to end the session of the tokens. False when the back-end could not take
    // it: the refresh token is then kept to be asked again. Nothing to end without a refresh token.
    QCoro::Task<bool> end(std::optional<QString> accessToken, std::optional<QString> refreshToken);
    // Asks the back-end again to end each kept session, oldest first, up to the first it cannot
    // take. A retry already running is not started twice.
    QCoro::Task<> retry();

private:
    // Change the tokens held at once and write them (see persist()).
    QCoro::Task<> keep(QString refreshToken);
    QCoro::Task<> forget(QString refreshToken);
    // Reads what earlier runs kept, once; what this run kept meanwhile stays.
    QCoro::Task<> load();
    // Writes the tokens held now, after load(). While another write runs, that one writes again
    // when it is done and this returns at once.
    QCoro::Task<> persist();

    AuthRepository m_repository;
    SecureStore &m_store;
    QStringList m_tokens; // oldest first
    bool m_loaded = false;
    bool m_writing = false;
    bool m_writeAgain = false;
    bool m_retrying = false;
};
