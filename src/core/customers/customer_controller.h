#pragma once

#include "core/customers/customer_repository.h"
#include "core/parties/party_controller.h"

// The state behind the customers screen: the shared party list state over the customers family.
class CustomerController : public PartyController {
public:
    CustomerController(CustomerRepository repository, AuthController &auth, QObject *parent = nullptr)
        : PartyController(std::move(repository), auth, parent)
    {
    }
};
