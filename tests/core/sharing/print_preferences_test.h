/*
 * Declares the test slots; Qt Test runs the _data slot first to fill its namesake's table.
 */
#pragma once

#include <QObject>

class PrintPreferencesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void storedValuesReadBackWithFallbacks_data();
    void storedValuesReadBackWithFallbacks();
    void savedPrinterIsDescribedToThePrintService();
    void clearingThePrinterKeepsPaperAndColour();
};
