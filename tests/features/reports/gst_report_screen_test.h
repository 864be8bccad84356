#pragma once

#include <QObject>

class GstReportScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void bodyShowsTheReply();
    void emptyPeriodKeepsTitlesAndSaysSo();
    void rowsOpenTheirDocuments();
    void rowsOpenNothingWithoutTheirModule();
    void pdfSavesTheReportOnScreen();
};
