#pragma once

#include <QObject>

class ExpenseControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadReadsPageThenCategories();
    void failedLoadReplacesNothing_data();
    void failedLoadReplacesNothing();
    void laterLoadWinsWhenAnsweredFirst();
    void mutationWhoseReloadFailsAnswersTrue();
    void refusedMutationKeepsTheBook();
};
