#pragma once

#include <QObject>

class CustomerPickerFieldTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstTapFetchesOnce();
    void typingSearchesAfterTheLastKeystroke_data();
    void typingSearchesAfterTheLastKeystroke();
    void enterOnNoResultsOpensTheForm();
    void blankNameSendsNothing();
    void createdCustomerIsPickedBeforeTheReset();
    void failedCreationStaysInTheForm();
    void pickingAndClearing();
    void changeHandsTheKeyboardToTheSearch();
    void olderSearchReplyIsDropped();
    void rightsDecideWhatThePickerOffers_data();
    void rightsDecideWhatThePickerOffers();
    void failedSearchIsSaid();
    void rendersBothStates();
    void searchPickAndSaveAreHeard();
};
