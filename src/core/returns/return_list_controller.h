#pragma once

#include "core/common/item_page.h"
#include "core/common/list_loader.h"
#include "core/returns/return_repository.h"

// The recorded sale returns behind the list; a failure that is not the back-end's own reads
// "Failed to load sale returns.".
class ReturnListController : public ListLoader<ItemPage<ReturnResult>> {
    Q_OBJECT
public:
    ReturnListController(ReturnRepository repository, AuthController &auth, QObject *parent = nullptr);

private:
    Request request(std::optional<PageRequest> page) const override;

    ReturnRepository m_repository;
};
