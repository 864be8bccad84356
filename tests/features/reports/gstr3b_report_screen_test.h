#pragma once

#include <QObject>

class Gstr3bReportScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bodyShowsTheReply();
    void notesAreSaidUnderTheLeftOutBills();
    void everyKindOfPeriodReloads();
    void pdfSavesTheReportOnScreen();
};
