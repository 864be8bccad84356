/*
 * Declares a Qt Test class: each _data slot supplies rows to its namesake, and cleanup() runs
 * after each test function.
 */
#pragma once

#include <QObject>

class RegisterReportScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void screenShowsTheReply_data();
    void screenShowsTheReply();
    void emptyPeriodSaysSo_data();
    void emptyPeriodSaysSo();
    void malformedReplyShowsTheFallback_data();
    void malformedReplyShowsTheFallback();
    void csvIsSavedByteForByte();
    void pdfIsTheReportOnScreen();
};
