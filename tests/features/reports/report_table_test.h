#pragma once

#include <QObject>

class ReportTableTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void columnsFillTheWidth();
    void narrowTableCutsTextBeforeFigures();
    void headersGiveWayToFigures();
    void neighbouringHeadersKeepAGap();
    void aColumnAtTheEdgeShowsHeaderAndCellsTogether_data();
    void aColumnAtTheEdgeShowsHeaderAndCellsTogether();
    void rowActivation_data();
    void rowActivation();
    void tabLeavesTheTable_data();
    void tabLeavesTheTable();
    void tabIntoTheTableIsHeardOnceOnItsCell_data();
    void tabIntoTheTableIsHeardOnceOnItsCell();
    void keysMoveTheCurrentCell_data();
    void keysMoveTheCurrentCell();
    void longTableScrollsUnderItsHeader();
    void screenReaderSeesTheRowsInSight();
    void rowsAreNamedByTheirOwnLabels_data();
    void rowsAreNamedByTheirOwnLabels();
};
