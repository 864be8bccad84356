/*
 * Declares the purchase screens' test slots for Qt Test, which finds private slots through the
 * meta-object. A slot ending in _data runs before its namesake and supplies the rows that the
 * namesake is then run with.
 */
#pragma once

#include <QObject>

class PurchaseScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    /* The _data suffix pairs by exact name: renaming one slot without the other leaves the test
       without its rows. */
    void groupsStandSideBySideFromAColumnOf840_data();
    void groupsStandSideBySideFromAColumnOf840();
    void saveStaysInSight_data();
    void saveStaysInSight();
    void fieldsComeBeforeSaveInTabOrder();
    void tabGoesRoundInScreenOrder_data();
    void tabGoesRoundInScreenOrder();
    void newPurchaseTabReachesTheSupplier();
    void emptyCartNoteHasRoom();
    void createRowOnlyAfterASearchThatFoundNothing();
    void newProductDialogNeedsBothPrices();
    void editPageShowsTheLoadedPurchase();
    void pickedSupplierFillsItsFieldsAndFocusMovesToProducts();
    void newSupplierFormLeavesOnePhoneAndGstin();
    void lineBeyondTheLimitsIsNeitherPricedNorSaved_data();
    void lineBeyondTheLimitsIsNeitherPricedNorSaved();
    void savingNeedsManageRights();
    void listShowsCardsAndActionsByRights();
    void listRowSaysWhichNumberIsWhich_data();
    void listRowSaysWhichNumberIsWhich();
    void listSearchLoadsOnceAfterTyping();
    void aFailedFirstLoadIsNotAnEmptyList();
    void importReloadsOnlyWhenSomethingChanged_data();
    void importReloadsOnlyWhenSomethingChanged();
};
