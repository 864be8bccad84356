#pragma once

#include <QObject>

class AccountDialogsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formFields_data();
    void formFields();
    void openingBalance_data();
    void openingBalance();
    void manualEntry_data();
    void manualEntry();
    void doubleClickSendsOnce();
    void refusalKeepsDialogAndText();
    void historyShowsFailureAboveEmptyText();
    void historyClosedBeforeReplyChangesNothing();
};
