/*
 * Declares the products screen's scenarios as slots that Qt Test runs in declaration order; a slot
 * ending in _data is not a test itself but supplies the rows for the slot it is named after.
 */
#pragma once

#include <QObject>

class ProductsScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void headerCountsTheBackEndsTotal();
    void scrolledToTheEndTheNextPageOfProductsComesBelow();
    void searchSendsTheTrimmedText_data();
    void searchSendsTheTrimmedText();
    void filterAppearsWithCategoriesAndNarrows();
    void cardTexts_data();
    void cardTexts();
    void viewOnlyMemberSeesOnlyStockHistory();
    void keyboardReachesACardsActions();
    void refusedDeletionShowsTheMessage();
    void deletionRunsOnceAtATime();
    void productSearchHitOpensTheProductsPage();
    void importReloadsOnlyWhenProductsChanged_data();
    void importReloadsOnlyWhenProductsChanged();
};
