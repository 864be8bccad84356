/*
 * Declares Qt Test slots: a test with a _data twin runs once per row of that twin's table, the
 * other two run once each.
 */
#pragma once

#include <QObject>

class PaintedRowKeysTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keyOnARow_data();
    void keyOnARow();
    void rightClickListsThatRowsActions();
    void aNextPageTakesTheCurrentRowOn_data();
    void aNextPageTakesTheCurrentRowOn();
    void reachingTheListIsHeardOnceOnItsCurrentRow_data();
    void reachingTheListIsHeardOnceOnItsCurrentRow();
    void anEmptyListIsNoTabStop();
    void rowsLoadedAgainKeepTheCurrentRow_data();
    void rowsLoadedAgainKeepTheCurrentRow();
};
