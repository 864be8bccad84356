#include "core/party_payments/party_payment_list_controller.h"

#include "core/auth/auth_controller.h"
#include "core/auth/request_failure.h"
#include "core/common/user_error_text.h"

#include <QPointer>

PartyPaymentListController::PartyPaymentListController(PartyPaymentRepository repository, AuthController &auth,
                                                       QObject *parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_auth(auth)
{
}

QCoro::Task<> PartyPaymentListController::load()
{
    QPointer<PartyPaymentListController> guard(this);
    const RequestGeneration::Token generation = m_loads.next();
    const PartyPaymentRepository repository = m_repository;
    AuthController &auth = m_auth;

    m_loading = true;
    m_error.reset();
    Q_EMIT changed();

    try {
        const auto listPayments = [repository](QString token) { return repository.list(token); };
        const PartyPaymentPage page = co_await auth.authorizedRequest(listPayments);
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        m_items = page.items;
        m_total = page.total;
    } catch (...) {
        const QString message = userErrorText(std::current_exception());
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        m_error = message;
    }
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<bool> PartyPaymentListController::create(CreatePartyPaymentInput input)
{
    const PartyPaymentRepository repository = m_repository;
    const auto request = [repository, input](QString token) {
        return callIgnoringReply(repository, &PartyPaymentRepository::create, token, input);
    };
    return changeThenReload<PartyPaymentListController>(this, &PartyPaymentListController::m_error, m_auth, request);
}

#include "moc_party_payment_list_controller.cpp"
