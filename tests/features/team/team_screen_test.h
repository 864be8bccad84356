#pragma once

#include <QObject>

class TeamScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowTrailing_data();
    void rowTrailing();
    void rowShowsWhatTheMemberIs();
    void failedLoadShowsRetry();
    void managerSeesMenusOnlyWhereAllowed();
    void viewerSeesNoActions();
    void failedRemovalIsSaid();
};
