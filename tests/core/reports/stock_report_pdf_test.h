/*
 * Declares a Qt Test class whose private slots are each run as a test.
 */
#pragma once

#include <QObject>

class StockReportPdfTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stockSummaryTableThenSixCards();
    void stockSummaryWithoutRows();
    void stockDetailTableThenTwoCards();
};
