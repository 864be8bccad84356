/*
 * Declares private slots that Qt Test finds through the meta-object and runs one after another in
 * the order declared.
 */
#pragma once

#include <QObject>

class CategoriesScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void treeShowsTwoLevels();
    void addSubCategorySendsTheParent();
    void addTopLevelSendsOnlyTheName();
    void sameNameRenameStillSends();
    void blankNameIsRefused();
    void refusedDeletionShowsTheMessage();
    void failedLoadShowsErrorWithRetry();
    void viewOnlyMemberSeesNames();
};
