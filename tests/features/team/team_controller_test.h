/*
 * Declares Qt Test cases for TeamController; the _data slots fill the rows that their namesake
 * slots run over.
 */
#pragma once

#include <QObject>

class TeamControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parsesStrictly_data();
    void parsesStrictly();
    void loadsBothRequestsTogether();
    void failedHalfReplacesNeither_data();
    void failedHalfReplacesNeither();
    void changesPatchTheListsInPlace();
    void savingFlagBracketsAChange();
    void refusedChangeKeepsTheLists();
};
