#pragma once

#include <QObject>

class QuotationsListControllerTest : public QObject {
    Q_OBJECT
private slots:
    void requestsAsSent();
    void failedLoadKeepsItemsAndTotal();
    void conversionWhoseReloadFailsReturnsTheBill();
    void failedConversionAndDeletionNotifyOnceWithoutReload_data();
    void failedConversionAndDeletionNotifyOnceWithoutReload();
    void loadsAnsweredOutOfOrderEndOnTheLater();
};
