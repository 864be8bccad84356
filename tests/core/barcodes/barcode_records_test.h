#pragma once

#include <QObject>

// The barcode record, the /barcodes requests and the controller's load and change paths.
class BarcodeRecordsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parsing_data();
    void parsing();
    void requests_data();
    void requests();
    void changeReloadsBeforeReportingSuccess();
    void failedChangeLeavesTheList();
    void failedReloadAfterChangeStillReportsSuccess();
};
