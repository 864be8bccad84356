#pragma once

#include <QObject>

class InvoicesScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void screenShowsTheRegister();
    void chipsAndSearchReload();
    void failuresKeepWhatIsShown();
    void printSavesTheDocument_data();
    void printSavesTheDocument();
    void twoRowsPrintAtOnce();
    void fileNameOfANumber_data();
    void fileNameOfANumber();
};
