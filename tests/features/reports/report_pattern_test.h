/*
 * Declares the Qt Test slots for the report widgets; the _data slots hold the rows their namesakes
 * run through.
 */
#pragma once

#include <QObject>

class ReportPatternTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void statTileColourRule_data();
    void statTileColourRule();
    void summaryCardWrapsItsTiles();
    void chartsRowSplitsAtItsOwnWidth_data();
    void chartsRowSplitsAtItsOwnWidth();
    void chartsRowKeepsTheReplyOrder();
    void productNamesCell();
    void scopeNoteWrapsItsText();
};
