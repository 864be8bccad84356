#pragma once

#include <QObject>

// The A4 label sheet read back: pages, the PNG of the first page, the bars' share of a label and
// the one-line product name.
class BarcodeLabelSheetTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pagesHoldTwentyOneLabels_data();
    void pagesHoldTwentyOneLabels();
    void pngShowsTheFirstSheetOnly();
    void labelWithoutNameHasTallerBars();
    void longNameStaysOnOneLineInsideTheLabel();
    void valueCode128CannotCarryFailsTheSheet();
};
