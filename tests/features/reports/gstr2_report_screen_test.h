#pragma once

#include <QObject>

class Gstr2ReportScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void bodyShowsTheReply();
    void emptyReportKeepsItsFrame_data();
    void emptyReportKeepsItsFrame();
    void malformedReplyShowsTheFixedText();
};
