#pragma once

#include <QObject>

class Gstr3bReportScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bodyShowsTheReply();
    void notesAreSaidUnderTheLeftOutBills();
    void excessStandsUnderItsFigure_data();
    void excessStandsUnderItsFigure();
    void everyKindOfPeriodReloads();
    void pdfSavesTheReportOnScreen();
    void tablesAreHeardByTheReturnsLabels_data();
    void tablesAreHeardByTheReturnsLabels();
};
