#pragma once

#include <QObject>

class FinancialReportContractTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void backendRepliesParse_data();
    void backendRepliesParse();
};
