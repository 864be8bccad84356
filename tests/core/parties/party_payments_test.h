#pragma once

#include <QObject>

class PartyPaymentsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listAsksForTheBasePathExactly();
    void pagesFailOnOneBadPayment_data();
    void pagesFailOnOneBadPayment();
    void totalCountsBeyondTheItems();
    void inputWritesOnlyWhatIsGiven_data();
    void inputWritesOnlyWhatIsGiven();
    void refusedCreationKeepsTheList();
    void createdPaymentReloadsTheList();
};
