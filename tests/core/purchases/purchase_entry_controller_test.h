/*
 * Declares the Qt Test slots for the purchase entry controller. Qt Test finds them through the
 * meta-object as private slots and runs them in this order; one ending in _data runs ahead of its
 * namesake to fill its table, so the two names must stay matched.
 */
#pragma once

#include <QObject>

class PurchaseEntryControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addingTheSameProductRaisesItsQuantity();
    void fiveQuickEditsSendOnePreviewAfterTheLast();
    void removingTheLastLineClearsThePreviewUnasked();
    void aPreviewOvertakenByALaterOneIsDropped();
    void amountFollowsTheTotalUntilTyped_data();
    void amountFollowsTheTotalUntilTyped();
    void checksRunInOrder_data();
    void checksRunInOrder();
    void anEditWhoseAccountsFailKeepsTheWholeForm();
    void editPaymentsAreKeptOrRemovedAsShown_data();
    void editPaymentsAreKeptOrRemovedAsShown();
    void anEditKeepsItsTimeUnlessTheDayChanges_data();
    void anEditKeepsItsTimeUnlessTheDayChanges();
    void clearingAPickedSupplierForgetsItsDetails();
    void typedSupplierGstinIsChecked_data();
    void typedSupplierGstinIsChecked();
    void quickCreateSendsThreeKeysAndAddsOne();
    void aFailedSearchOffersNoCreation();
    void aCartThatIsNotFiniteFailsBeforeSending();
};
