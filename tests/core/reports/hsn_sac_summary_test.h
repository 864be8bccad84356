#pragma once

#include <QObject>

class HsnSacSummaryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void codeAsSent_data();
    void codeAsSent();
    void malformedReplyFailsWhole_data();
    void malformedReplyFailsWhole();
    void dateTimeGrammar_data();
    void dateTimeGrammar();
    void pdfShowsTheReplyAsSent();
};
