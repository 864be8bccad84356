#pragma once

#include <QObject>

class BulkInvoiceExportTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oneSelectedBillIsSavedUnderItsNumber();
    void exportingTheListAsksFirst();
    void billsAreSplitIntoDocuments_data();
    void billsAreSplitIntoDocuments();
    void tooManyRequestsAreRetried_data();
    void tooManyRequestsAreRetried();
    void cancelKeepsWhatWasFetched();
    void fourFetchesRunAtATimeInTheBillsOrder();
    void aShortfallIsReported();
    void nothingMatchingExportsNothing();
    void screenGoneUnderTheSaveDialogIsLeftAlone();
    void onlyManagersExport();
};
