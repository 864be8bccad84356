#pragma once

#include <QObject>

class SalesPurchaseReportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replyShape_data();
    void replyShape();
    void valuesAsSent();
    void dayBookDirection_data();
    void dayBookDirection();
    void requestTargets_data();
    void requestTargets();
};
