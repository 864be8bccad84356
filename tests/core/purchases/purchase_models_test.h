#pragma once

#include <QObject>

class PurchaseModelsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void repliesFailWholeOnAnyBadKey_data();
    void repliesFailWholeOnAnyBadKey();
    void missingPaymentsAndAmountsReadAsEmptyAndZero();
    void cartLineEstimatesEachTaxUnrounded();
    void inputLeavesOutEmptyOptionalTexts();
    void purchaseDateIsTheStartOfTheIstDay_data();
    void purchaseDateIsTheStartOfTheIstDay();
    void updateEndsWithTheReasonAndChoosesItsPayments_data();
    void updateEndsWithTheReasonAndChoosesItsPayments();
    void orderBodyHasNoDateReferenceOrPayments();
    void requestsEncodeIdsAndQueries_data();
    void requestsEncodeIdsAndQueries();
    void aCartThatIsNotFiniteSendsNothing();
};
