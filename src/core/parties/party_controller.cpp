#include "core/parties/party_controller.h"

#include "core/auth/auth_controller.h"

PartyController::PartyController(PartyRepository repository, AuthController &auth, QObject *parent)
    : ListLoader(auth, parent, Paging::Pages)
    , m_repository(std::move(repository))
{
}

PartyController::Request PartyController::request(std::optional<PageRequest> page) const
{
    return authorized([repository = m_repository, query = m_query, page](QString token) {
        return repository.list(token, query, page);
    });
}

QCoro::Task<> PartyController::search(QString text)
{
    m_query = std::move(text);
    return load();
}

QCoro::Task<bool> PartyController::createParty(PartyInput input, QString idempotencyKey)
{
    const PartyRepository repository = m_repository;
    return changeThenReload([repository, input, idempotencyKey](QString token) {
        return callIgnoringReply(repository, &PartyRepository::create, token, input, idempotencyKey);
    });
}

QCoro::Task<bool> PartyController::updateParty(QString partyId, PartyInput input, std::optional<qint64> version)
{
    const PartyRepository repository = m_repository;
    return changeThenReload([repository, partyId, input, version](QString token) {
        return callIgnoringReply(repository, &PartyRepository::update, token, partyId, input, version);
    });
}

QCoro::Task<bool> PartyController::deleteParty(QString partyId)
{
    const PartyRepository repository = m_repository;
    return changeThenReload([repository, partyId](QString token) { return repository.remove(token, partyId); });
}

#include "moc_party_controller.cpp"
