#pragma once

#include <QObject>

// The challan and return requests as they go out, and the replies as they are read.
class ChallanRecordsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void challanRequestsGoWhereTheyShould_data();
    void challanRequestsGoWhereTheyShould();
    void challanRepliesAreCheckedWhole_data();
    void challanRepliesAreCheckedWhole();
    void returnBodiesCarryTheAccountOnlyForAccountRefunds_data();
    void returnBodiesCarryTheAccountOnlyForAccountRefunds();
    void returnRepliesAreCheckedWhole_data();
    void returnRepliesAreCheckedWhole();
};
