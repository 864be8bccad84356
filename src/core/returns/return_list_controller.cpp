#include "core/returns/return_list_controller.h"

ReturnListController::ReturnListController(ReturnRepository repository, AuthController &auth, QObject *parent)
    : ListLoader(auth, parent, Paging::None, QStringLiteral("Failed to load sale returns."))
    , m_repository(std::move(repository))
{
}

ReturnListController::Request ReturnListController::request(std::optional<PageRequest>) const
{
    return authorizedItems([repository = m_repository](QString token) { return repository.listAll(token); });
}

#include "moc_return_list_controller.cpp"
