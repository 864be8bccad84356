#pragma once

#include "core/purchase_returns/purchase_return_repository.h"
#include "core/returns/return_list_loader.h"

// The recorded purchase returns behind the list; a failure that is not the back-end's own reads
// "Failed to load purchase returns.".
class PurchaseReturnListController : public ReturnListLoader<PurchaseReturnResult> {
public:
    PurchaseReturnListController(PurchaseReturnRepository repository, AuthController &auth,
                                 QObject *parent = nullptr);
};
