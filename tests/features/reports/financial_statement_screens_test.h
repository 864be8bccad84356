#pragma once

#include <QObject>

class FinancialStatementScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void profitAndLossShowsTheReply();
    void profitAndLossFigureColours_data();
    void profitAndLossFigureColours();
    void profitAndLossEmptyListsSaySo();
    void profitAndLossSavesItsPdf();
    void balanceSheetRows_data();
    void balanceSheetRows();
    void balanceSheetFailedLoadNamesIt();
    void balanceSheetSavesItsPdf();
    void financialReportShowsTheReply();
    void donutRowStacksBelow840_data();
    void donutRowStacksBelow840();
    void billwiseProfitShowsTheReply();
    void billwiseProfitWithoutBills();
};
