/*
 * Declares Qt Test cases for a bills list, covering its header, cards, searches, filters,
 * selection, imports, paging and reloads.
 */
#pragma once

#include <QObject>

class BillsListScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void headerCountsEveryMatchOverThePageRows();
    void cardReadsNumberCustomerDayAndStatus();
    /* Qt Test runs a slot ending in _data first, then calls the slot of the same name once for
       each row it filled in. */
    void cardSaysWhatLoweredTheDue_data();
    void cardSaysWhatLoweredTheDue();
    void searchReloadsOnEveryKeystroke();
    void choicePillCountsStatusDayAndSort();
    void draftsBanner_data();
    void draftsBanner();
    void selectionSurvivesSearchesAndSelectAllTouchesOnlyLoadedBills();
    void viewerIsOfferedNoChanges();
    void importReloadsOnlyWhenSomethingChanged_data();
    void importReloadsOnlyWhenSomethingChanged();
    void pickedDayIsTheIndianDayOnAPcBehindIndia();
    void rangePickerSendsBothDaysWhole();
    void failedLoadShowsTheErrorAboveTheKeptRows();
    void cardOpensTheBillAndTheListReloadsAfter();
    void newBillOpensTheBillingPageAndReloadsAfter();
    void scrolledToTheEndTheNextPageComesBelow();
};
