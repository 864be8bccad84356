#pragma once

#include <QObject>

class Gstr1ReportScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void bodyShowsTheReply();
    void emptyB2bShowsItsTextInPlaceOfTheTable();
    void malformedReplyShowsTheFixedText();
    void leftOutDocumentsAreNamed_data();
    void leftOutDocumentsAreNamed();
    void pdfSavesTheReportOnScreen();
    void excelMessageNamesTheSavedFile_data();
    void excelMessageNamesTheSavedFile();
    void b2cNettingIsSaid_data();
    void b2cNettingIsSaid();
    void rowsAreHeardByTheirNames();
};
