#pragma once

#include <QObject>

class BulkInvoiceExportTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oneSelectedBillIsSavedUnderItsNumber();
    void billsArePacedAndSplitIntoDocuments_data();
    void billsArePacedAndSplitIntoDocuments();
    void tooManyRequestsAreRetried_data();
    void tooManyRequestsAreRetried();
    void cancelKeepsWhatWasFetched();
    void aShortfallIsReported();
    void nothingMatchingExportsNothing();
    void onlyManagersExport();
};
