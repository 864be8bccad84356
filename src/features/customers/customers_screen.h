#pragma once

#include "features/shared/party_list_screen.h"

// The customers section: the party list over the customers family, changed by members who may
// manage customers; a card's ledger button opens the customer's ledger sheet.
class CustomersScreen : public PartyListScreen {
    Q_OBJECT
public:
    explicit CustomersScreen(const StoreSession &session, ImportOpener importOpener = {}, QWidget *parent = nullptr);

protected:
    QCoro::Task<> showLedger(Party party) override;
};
