#pragma once

#include <QObject>

class PartyLedgerSummaryPdfTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wordingFollowsTheReportsOwnType_data();
    void wordingFollowsTheReportsOwnType();
    void totalDueCardIsNeverMarkedNegative_data();
    void totalDueCardIsNeverMarkedNegative();
    void rendersEveryPartyWithBlankPhones();
    void withoutPartiesTheTableKeepsItsHeadings();
};
