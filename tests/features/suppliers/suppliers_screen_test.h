/*
 * Declares the test slots for the suppliers screen, covering search, the empty list, rights,
 * deletion and import.
 */
#pragma once

#include <QObject>

class SuppliersScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void searchSubmitsTheTrimmedText();
    void emptyStateSpeaksOfSuppliers();
    void viewRightsOfferOnlyTheLedger();
    void ledgerOpensTheSuppliersSheet();
    void refusedDeleteKeepsTheCard();
    void updateOnlyImportReloads();
};
