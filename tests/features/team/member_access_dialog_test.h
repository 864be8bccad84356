/*
 * Declares Qt Test cases as private slots. A slot whose name ends in _data is not a test itself;
 * it fills the rows for the slot named the same without that ending.
 */
#pragma once

#include <QObject>

class MemberAccessDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sendsWhatWasChosen_data();
    void sendsWhatWasChosen();
    void chipTapRestoresItsLevels();
    void roleIsOneChoice();
    void presetIsSavedAfterTheMemberAndOnlyWithAName_data();
    void presetIsSavedAfterTheMemberAndOnlyWithAName();
    void presetNameInUseIsRefusedBeforeAnythingIsSent_data();
    void presetNameInUseIsRefusedBeforeAnythingIsSent();
    void failedInvitationKeepsTheDialog();
    void emailIsChecked_data();
    void emailIsChecked();
    void escapeDuringASaveKeepsTheDialog();
    void managerCannotHandOutMore();
    void dialogUsesTheWindowsHeight();
};
