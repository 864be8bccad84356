/*
 * Declares the slots that test the purchase returns list; a _data() slot supplies rows to the test
 * it is named after.
 */
#pragma once

#include <QObject>

// The read-only list of purchase returns.
class PurchaseReturnsScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cardsSayWhatWentBack_data();
    void cardsSayWhatWentBack();
    void returnsListsFillTheirPage_data();
    void returnsListsFillTheirPage();
    void failedLoadIsNotAnEmptyList();
    void emptyListInvitesAReturnFromAPurchase();
    void tapOpensThePurchaseWithoutReloading();
};
