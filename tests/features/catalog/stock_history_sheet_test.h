#pragma once

#include <QObject>

class StockHistorySheetTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void historyRows();
    void gstRateOfTheProduct_data();
    void gstRateOfTheProduct();
    void emptyLedger();
    void invalidAdjustmentSendsNothing_data();
    void invalidAdjustmentSendsNothing();
    void adjustmentReloadsLedgerAndList();
    void sheetStaysOpenWhileApplying();
    void refusedAdjustmentKeepsTheFields();
    void olderLedgerReplyIsDropped();
};
