#pragma once

#include "core/common/request_generation.h"
#include "core/party_payments/party_payment_repository.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class AuthController;

// The state behind a payments screen: the first page of payments with its total, a loading flag
// and an error text. Emits changed() after every change.
class PartyPaymentListController : public QObject {
    Q_OBJECT
public:
    PartyPaymentListController(PartyPaymentRepository repository, AuthController &auth, QObject *parent = nullptr);

    bool isLoading() const { return m_loading; }
    std::optional<QString> error() const { return m_error; }
    const QList<PartyPayment> &items() const { return m_items; }
    qint64 total() const { return m_total; }

    // Reloads the list. Never raises. Only the latest of overlapping loads applies its reply and
    // clears the loading flag; a failure keeps the list shown before.
    QCoro::Task<> load();
    // True once the payment is stored and the list reloaded (a failed reload still answers true,
    // with its error kept); false with error() set and the list as it was. Never raises.
    QCoro::Task<bool> create(CreatePartyPaymentInput input);

Q_SIGNALS:
    void changed();

private:
    PartyPaymentRepository m_repository;
    AuthController &m_auth;

    RequestGeneration m_loads;
    bool m_loading = false;
    std::optional<QString> m_error;
    QList<PartyPayment> m_items;
    qint64 m_total = 0;
};
