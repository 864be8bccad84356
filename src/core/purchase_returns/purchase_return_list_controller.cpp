#include "core/purchase_returns/purchase_return_list_controller.h"

PurchaseReturnListController::PurchaseReturnListController(PurchaseReturnRepository repository, AuthController &auth,
                                                           QObject *parent)
    : ListLoader(auth, parent, Paging::None, QStringLiteral("Failed to load purchase returns."))
    , m_repository(std::move(repository))
{
}

PurchaseReturnListController::Request PurchaseReturnListController::request(std::optional<PageRequest>) const
{
    return authorizedItems([repository = m_repository](QString token) { return repository.listAll(token); });
}

#include "moc_purchase_return_list_controller.cpp"
