#pragma once

#include <QObject>

class Gstr9ReportScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void opensOnTheCurrentFinancialYear_data();
    void opensOnTheCurrentFinancialYear();
    void bodyShowsTheReply();
    void notesStandInTheirOwnRows();
    void excessIsCarriedInItsOwnRow();
    void emptyHsnListSaysSo();
    void anEarlierYearReloadsUnderTheOldFigures();
    void pdfSavesTheReportOnScreen();
};
