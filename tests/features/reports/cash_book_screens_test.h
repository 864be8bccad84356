#pragma once

#include <QObject>

class CashBookScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void dayBookSigns_data();
    void dayBookSigns();
    void movementSigns_data();
    void movementSigns();
    void dayBookShowsTheReply();
    void allTransactionsShowsTheReply();
    void cashflowShowsTheReplyAndSavesItsPdf();
    void emptyPeriodsSaySo();
};
