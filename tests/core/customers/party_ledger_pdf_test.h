#pragma once

#include <QObject>

class PartyLedgerPdfTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void emptyLedgerShowsTheHeaderRowOnly();
    void cellsFollowTheSignsAndTheIstDay_data();
    void cellsFollowTheSignsAndTheIstDay();
    void dueIsRedOnlyWhileSomethingIsOwed_data();
    void dueIsRedOnlyWhileSomethingIsOwed();
    void longStatementRepeatsItsHeaderInReplyOrder();
};
