#pragma once

#include <QObject>

class InventoryReportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replyShape_data();
    void replyShape();
    void valuesAsSent();
    void requestTargets_data();
    void requestTargets();
};
