#pragma once

#include <QObject>

class SupplierLedgerPdfTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void emptyLedgerShowsTheHeaderRowOnly();
    void cellsShowNonZeroSidesAndTheIstDay_data();
    void cellsShowNonZeroSidesAndTheIstDay();
    void dueIsRedWhileOwedElseAccent_data();
    void dueIsRedWhileOwedElseAccent();
    void seventyLinesRepeatTheHeaderOnNumberedPages();
};
