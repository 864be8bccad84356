#pragma once

#include <QObject>

class QuotationRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void seededCollections_data();
    void seededCollections();
    void savedQuotationTakesTheNextNumber();
    void conversionBillsOnceWithPaymentAndStock();
    void changesNeedTheirModule();
    void refusals_data();
    void refusals();
};
