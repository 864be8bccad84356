#pragma once

#include <QObject>

class PartyLedgerReportScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void switchingTypeDropsReportAndSearch();
    void supplierWordingThroughout();
    void onlyTheLatestSearchLands();
    void customerReplyAfterSwitchingIsDropped();
    void blankSearchSendsNothing();
    void rowClickEmptiesSearchOpensLedgerAndReloads();
    void searchResultOpensSupplierLedger();
    void totalDueColour_data();
    void totalDueColour();
    void exportRowNeedsManageRights_data();
    void exportRowNeedsManageRights();
    void ledgersOfAModuleNotViewedStayClosed_data();
    void ledgersOfAModuleNotViewedStayClosed();
    void failedSearchShowsUnderTheBox();
};
