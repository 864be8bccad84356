#pragma once

#include <QObject>

class QuotationsListControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requestsAsSent();
    void failedLoadKeepsItemsAndTotal();
    void conversionWhoseReloadFailsReturnsTheBill();
    void failedConversionAndDeletionNotifyOnceWithoutReload_data();
    void failedConversionAndDeletionNotifyOnceWithoutReload();
    void loadsAnsweredOutOfOrderEndOnTheLater();
};
