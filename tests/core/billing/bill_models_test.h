#pragma once

#include <QObject>

// Reading bill records and writing request bodies, byte for byte.
class BillModelsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void taxModeReading_data();
    void taxModeReading();
    void billRefusals_data();
    void billRefusals();
    void billReadsEveryField();
    void pageTotalMustBeAnInteger();
    void previewWithoutItems();
    void draftLineRoundTrip();

    void bodies_data();
    void bodies();
};
