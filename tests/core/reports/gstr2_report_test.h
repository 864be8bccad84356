#pragma once

#include <QObject>

class Gstr2ReportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void replyShape_data();
    void replyShape();
    void valuesAsSent();
    void pdfShowsTheReply();
    void pdfOfAnEmptyReport();
    void pdfNegativeTotalKeepsTheAccent();
    void pdfLongB2bListRepeatsItsHeader();
};
