#pragma once

#include <QObject>

class PaymentsScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowsShowTheIndianDay();
    void addButtonFollowsTheModulesRights();
    void saveChecksInOrder_data();
    void saveChecksInOrder();
    void inputBeyondTheLimitsShowsUnderItsField_data();
    void inputBeyondTheLimitsShowsUnderItsField();
    void paymentInBodies();
    void keyboardAloneRecordsAPayment_data();
    void keyboardAloneRecordsAPayment();
    void paymentOutNamesThePickedSupplier();
    void paymentOutTypedNameOnly();
    void clearedPickAsksForAName();
    void doubleClickSendsOnceAndRefusalKeepsTheDialog();
    void failedAccountsAreSaidAndLoadedAgain();
    void rowsStayNamedAfterASave();
};
