#pragma once

#include <QObject>

class StockReportScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stockSummaryAsksWithoutPeriod();
    void stockSummaryFailedFirstLoadFillsTheBody();
    void stockSummaryCards_data();
    void stockSummaryCards();
    void stockSummaryRows_data();
    void stockSummaryRows();
    void stockSummaryWithoutProducts();
    void stockSummarySavesItsPdf();
    void stockDetailProductFilterRequests();
    void stockDetailProductsFailing();
    void stockDetailRows();
    void stockDetailWithoutMovements();
};
