#pragma once

#include <QObject>

class AccessibleControlsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void ampersandsShowAsThemselves_data();
    void ampersandsShowAsThemselves();
    void busyButtonKeepsItsName_data();
    void busyButtonKeepsItsName();
    void searchFieldIconIsPaintedOnTheTextLine_data();
    void searchFieldIconIsPaintedOnTheTextLine();
    void segmentedButtonOffersItsChoices();
    void segmentedButtonIsHeardAsItsChoice();
    void comboBoxKeepsItsLabel_data();
    void comboBoxKeepsItsLabel();
    void closedComboBoxListSendsNothing();
    void scrollAreaAnswersOnlyItsShownParts();
};
