#pragma once

#include <QObject>

class QuotationEntryPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void savedDocumentClosesThePageHoweverTheDialogCloses();
    void removingARowKeepsTheOthersTexts();
    void quantityBeyondTheLimitsIsNotSaved();
    void formIsLockedWhileSaving();
    void savingNeedsManageRights();
};
