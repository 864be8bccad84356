/*
 * Declares the Qt Test slots for downloading, sharing and printing a purchase; each _data slot
 * feeds the test of the same name.
 */
#pragma once

#include <QObject>

class PurchaseShareActionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void savesUnderTheReferenceOrSupplier_data();
    void savesUnderTheReferenceOrSupplier();
    void saveAndShareReportOnlyWhatHappened_data();
    void saveAndShareReportOnlyWhatHappened();
    void printsOnTheSavedPrinter_data();
    void printsOnTheSavedPrinter();
    void withoutAPrinterNothingIsFetched();
};
