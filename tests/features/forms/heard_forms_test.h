#pragma once

#include <QObject>

class HeardFormsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusalIsHeardAsAnAlert_data();
    void refusalIsHeardAsAnAlert();
    void aSaveIsHeardOnce_data();
    void aSaveIsHeardOnce();
    void challanLinesComeBeforeWhatStandsBelowThem();
    void editBillOpensOnItsBarcodeField();
    void productGstRateIsOnTheTabPath();
    void helpIsHeardWithItsField_data();
    void helpIsHeardWithItsField();
};
