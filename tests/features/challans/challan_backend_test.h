#pragma once

#include <QObject>

// Challans and returns end to end: the client's repositories against the in-process development
// back-end.
class ChallanBackendTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void seededChallansAndReturns();
    void challanLowersStockOnceThroughConversion();
    void challanRefusals_data();
    void challanRefusals();
    void storeCreditReturnRaisesStockAndIssuesANote();
    void returnRefusals_data();
    void returnRefusals();
    void viewersChangeNothing();
};
