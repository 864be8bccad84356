#pragma once

#include "core/parties/party_controller.h"
#include "core/suppliers/supplier_repository.h"

// The state behind the suppliers screen: the shared party list state over the suppliers family.
class SupplierController : public PartyController {
public:
    SupplierController(SupplierRepository repository, AuthController &auth, QObject *parent = nullptr)
        : PartyController(std::move(repository), auth, parent)
    {
    }
};
