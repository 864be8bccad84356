#pragma once

#include <QObject>

class PartyPaymentRoutesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void suppliersAreSeededSortedAndSearchable();
    void supplierChangesNeedPurchasesRights();
    void supplierBodiesAreChecked_data();
    void supplierBodiesAreChecked();
    void paymentsListNewestFirst();
    void paymentBodiesAreChecked_data();
    void paymentBodiesAreChecked();
    void paymentsNeedTheirModulesRights();
    void paymentOutNamesTheSupplier();
    void paymentInFromTheClientRaisesTheCash();
    void supplierLedgerListsPurchasesAndPaymentsOut();
    void paymentFromTheSupplierLedgerMovesTotalsAndAccount();
};
