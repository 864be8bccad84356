/*
 * Declares the slots Qt Test runs against the whole settings page; a slot ending in _data fills
 * the table for the test it is named after.
 */
#pragma once

#include <QObject>

class SettingsScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cardsFollowTheRights_data();
    void cardsFollowTheRights();
    void currentStoreRowSendsNothing();
    void sharedBusyHoldsEveryCard();
    void savingKeepsTheButtonsNames_data();
    void savingKeepsTheButtonsNames();
    void savedDesignTakesTheFocusBack();
    void failedSaveShowsInProfileAndStores();
    void tabGoesFromTopToBottom();
    void accountCardSignsOutAtOnce();
};
