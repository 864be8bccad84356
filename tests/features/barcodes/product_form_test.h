#pragma once

#include <QObject>

// The product form: how it opens, what it refuses, what it sends, the remembered barcode mode, a
// unit made on the spot, the lock while saving and the GST rate it shows.
class ProductFormTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void duplicateOpensAsACopyAndCreates();
    void validation_data();
    void validation();
    void hsnSacCodeTakesAsciiDigitsOnly();
    void updateBody_data();
    void updateBody();
    void doubleClickSendsOneSave();
    void modeIsRememberedPerUserAlsoInAnEdit();
    void pickExistingWithoutFreeBarcodesStopsSave();
    void failedFreeBarcodeLoadIsNotNoneAvailable();
    void newUnitIsChosenIgnoringCase_data();
    void newUnitIsChosenIgnoringCase();
    void refusedNewUnitShowsItsError();
    void formStaysOpenWhileSaving();
    void gstRateFollowsTheCategoryChosen();
    void gstRateOfAProductOpened_data();
    void gstRateOfAProductOpened();
    void unreadableRulesLeaveTheFormUsable();
};
