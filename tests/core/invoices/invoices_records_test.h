#pragma once

#include <QObject>

class InvoicesRecordsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replyShape_data();
    void replyShape();
    void valuesAsSent();
};
