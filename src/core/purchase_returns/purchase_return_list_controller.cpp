#include "core/purchase_returns/purchase_return_list_controller.h"

PurchaseReturnListController::PurchaseReturnListController(PurchaseReturnRepository repository, AuthController &auth,
                                                           QObject *parent)
    : ReturnListLoader(
          [repository](QString token) { return repository.listAll(token); },
          QStringLiteral("Failed to load purchase returns."), auth, parent)
{
}
