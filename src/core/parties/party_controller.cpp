#include "core/parties/party_controller.h"

#include "core/auth/auth_controller.h"
#include "core/auth/request_failure.h"
#include "core/common/user_error_text.h"

#include <QPointer>

PartyController::PartyController(PartyRepository repository, AuthController &auth, QObject *parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_auth(auth)
{
}

QCoro::Task<> PartyController::load()
{
    QPointer<PartyController> guard(this);
    const RequestGeneration::Token generation = m_loads.next();
    const PartyRepository repository = m_repository;
    const QString query = m_query;
    AuthController &auth = m_auth;

    m_loading = true;
    m_error.reset();
    Q_EMIT changed();

    try {
        const auto listParties = [repository, query](QString token) { return repository.list(token, query); };
        const PartyPage page = co_await auth.authorizedRequest(listParties);
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        m_parties = page.items;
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

QCoro::Task<> PartyController::search(QString text)
{
    m_query = std::move(text);
    return load();
}

QCoro::Task<bool> PartyController::createParty(PartyInput input)
{
    const PartyRepository repository = m_repository;
    return mutate([repository, input](QString token) {
        return callIgnoringReply(repository, &PartyRepository::create, token, input);
    });
}

QCoro::Task<bool> PartyController::updateParty(QString partyId, PartyInput input)
{
    const PartyRepository repository = m_repository;
    return mutate([repository, partyId, input](QString token) {
        return callIgnoringReply(repository, &PartyRepository::update, token, partyId, input);
    });
}

QCoro::Task<bool> PartyController::deleteParty(QString partyId)
{
    const PartyRepository repository = m_repository;
    return mutate([repository, partyId](QString token) { return repository.remove(token, partyId); });
}

QCoro::Task<bool> PartyController::mutate(Request request)
{
    return changeThenReload<PartyController>(this, &PartyController::m_error, m_auth, std::move(request));
}

#include "moc_party_controller.cpp"
