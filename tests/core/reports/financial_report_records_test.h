#pragma once

#include <QObject>

class FinancialReportRecordsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replyShape_data();
    void replyShape();
    void valuesAsSent();
    void statementRowTimes_data();
    void statementRowTimes();
    void displayNote_data();
    void displayNote();
};
