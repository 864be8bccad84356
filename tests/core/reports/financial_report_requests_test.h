#pragma once

#include <QObject>

class FinancialReportRequestsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requestTarget_data();
    void requestTarget();
    void csvSavedAsReceived();
};
