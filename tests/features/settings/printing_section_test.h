#pragma once

#include <QObject>

class PrintingSectionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsWhatIsStored_data();
    void showsWhatIsStored();
    void editsAreWrittenAndReadBack();
    void chooserHoldsItsButton();
    void chooserFailureIsSaid();
    void sectionGoneUnderTheChooserKeepsTheChoice();
    void noPrinterInstalled();
};
