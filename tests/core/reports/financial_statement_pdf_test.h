#pragma once

#include <QObject>

class FinancialStatementPdfTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void profitAndLossPeriodAndCards();
    void profitAndLossLists_data();
    void profitAndLossLists();
    void balanceSheetAsOfAndTables_data();
    void balanceSheetAsOfAndTables();
    void rendersEveryKindOfBlock();
    void financialReportBlocks_data();
    void financialReportBlocks();
    void billwiseProfitBlocks_data();
    void billwiseProfitBlocks();
};
