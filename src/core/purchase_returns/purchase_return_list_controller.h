#pragma once

#include "core/common/item_page.h"
#include "core/common/list_loader.h"
#include "core/purchase_returns/purchase_return_repository.h"

// The recorded purchase returns behind the list; a failure that is not the back-end's own reads
// "Failed to load purchase returns.".
class PurchaseReturnListController : public ListLoader<ItemPage<PurchaseReturnResult>> {
    Q_OBJECT
public:
    PurchaseReturnListController(PurchaseReturnRepository repository, AuthController &auth,
                                 QObject *parent = nullptr);

private:
    Request request(std::optional<PageRequest> page) const override;

    PurchaseReturnRepository m_repository;
};
