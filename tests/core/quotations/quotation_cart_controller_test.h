#pragma once

#include <QObject>

class QuotationCartControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bareCartBody();
    void notesAsTyped_data();
    void notesAsTyped();
    void sameProductTwiceIsOneLine();
    void quantityChecks_data();
    void quantityChecks();
    void emptyCartTextForEveryCollection_data();
    void emptyCartTextForEveryCollection();
    void nonFiniteNumberNeverSent();
    void cartIsLockedWhileSaving();
    void searchRepliesOutOfOrderShowTheLaterText();
};
