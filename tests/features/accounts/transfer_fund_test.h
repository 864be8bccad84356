#pragma once

#include <QObject>

class TransferFundTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultChoices_data();
    void defaultChoices();
    void equalChoicesSendNothing();
    void inputBeyondTheLimitsSendsNothing_data();
    void inputBeyondTheLimitsSendsNothing();
    void successEmptiesFieldsAndKeepsChoices();
    void viewOnlyMemberCannotTransfer();
    void enterSubmits_data();
    void enterSubmits();
    void noTransferWhileTheAccountsReload();
    void accountDeletedBehindTheScreen();
};
