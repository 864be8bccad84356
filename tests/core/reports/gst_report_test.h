#pragma once

#include <QObject>

class GstReportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void replyShape_data();
    void replyShape();
    void valuesAsSent();
    void pdfShowsTheReply();
    void pdfOfAnEmptyPeriodPrintsHeadersAlone();
    void pdfLongListRepeatsItsHeader();
    void pdfShadesOnlySgstAndCess();
};
