#pragma once

#include "core/returns/return_list_loader.h"
#include "core/returns/return_repository.h"

// The recorded sale returns behind the list; a failure that is not the back-end's own reads
// "Failed to load sale returns.".
class ReturnListController : public ReturnListLoader<ReturnResult> {
public:
    ReturnListController(ReturnRepository repository, AuthController &auth, QObject *parent = nullptr);
};
