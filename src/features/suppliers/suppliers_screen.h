#pragma once

#include "features/shared/party_list_screen.h"

// The suppliers section: the party list over the suppliers family. Suppliers have no module of
// their own: members who may manage purchases change them. A card's ledger button opens the
// supplier's ledger sheet.
class SuppliersScreen : public PartyListScreen {
    Q_OBJECT
public:
    explicit SuppliersScreen(const StoreSession &session, ImportOpener importOpener = {}, QWidget *parent = nullptr);

protected:
    QCoro::Task<> showLedger(Party party) override;
};
