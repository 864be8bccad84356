#pragma once

#include <QObject>

class PurchaseOrderScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cardsOfferChangesByRightsAndState_data();
    void cardsOfferChangesByRightsAndState();
    void aFailedFirstLoadIsNotAnEmptyList();
    void conversionAsksByNameAndLocksItsCard();
    void aRefusedDeletionShowsTheBackEndsText();
    void newOrderPageStacksBelow840AndOffersNoCreateRow();
    void savingAnOrderNeedsManageRights();
};
