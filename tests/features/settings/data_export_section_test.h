#pragma once

#include <QObject>

class DataExportSectionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requestsAndSavedNames_data();
    void requestsAndSavedNames();
    void csvIsSavedAsReceived();
    void pdfIsTheTableOfTheIndianDay();
    void failuresAreSaid_data();
    void failuresAreSaid();
    void oneExportAtATime();
    void viewersCannotExport();
};
