#pragma once

#include <QObject>

class ImportWizardTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstStepTexts();
    void sheetIsAsTallAsItsStepUpToMostOfTheWindow();
    void cancelledDialogChangesNothing();
    void closedDuringTheDialogSendsNothing();
    void unreadableFileIsReportedWithoutBusy();
    void failedPreviewStaysOnFirstStep_data();
    void failedPreviewStaysOnFirstStep();
    void previewShowsEveryColumn();
    void suggestionKeepsOnlyColumnsAndFieldsThereAre();
    void unmappedRequiredFieldsSendNothing();
    void fieldTakenByOneColumnIsDisabledElsewhere();
    void backKeepsChoicesAndPickingAgainRestoresTheSuggestion();
    void sentMappingFollowsFirstChoices_data();
    void sentMappingFollowsFirstChoices();
    void failedImportStaysOnMatchStep_data();
    void failedImportStaysOnMatchStep();
    void triedAgainImportKeepsItsKey_data();
    void triedAgainImportKeepsItsKey();
    void reportIsReturnedHoweverTheSheetCloses_data();
    void reportIsReturnedHoweverTheSheetCloses();
    void closingBeforeAnImportReturnsNone();
    void runningImportCannotBeDismissedOrRepeated();
    void runningPreviewCannotBeRepeated();
};
