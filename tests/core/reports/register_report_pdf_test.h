#pragma once

#include <QObject>

class RegisterReportPdfTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void blocksFollowTheReply_data();
    void blocksFollowTheReply();
    void emptyPeriodKeepsTheHeadings();
    void salesPdfShowsTheReplysDays();
};
