#pragma once

#include <QObject>

class QuotationEntryPageTest : public QObject {
    Q_OBJECT
private slots:
    void savedDocumentClosesThePageHoweverTheDialogCloses();
    void removingARowKeepsTheOthersTexts();
    void formIsLockedWhileSaving();
    void savingNeedsManageRights();
};
