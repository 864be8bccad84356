#pragma once

#include <QObject>

class TeamRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void seededTeam();
    void refusals_data();
    void refusals();
    void invitationsAndChanges();
    void invitedAddressJoinsWhenItSignsIn();
    void aMemberChangesOnlyMembersWithinTheirRights_data();
    void aMemberChangesOnlyMembersWithinTheirRights();
    void presetNamesAreOnePerStore_data();
    void presetNamesAreOnePerStore();
    void forgedMapIsRefusedThroughTheRepository();
};
