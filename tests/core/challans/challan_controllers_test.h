#pragma once

#include <QObject>

// The challan list, the challan entry and the returns list controllers.
class ChallanControllersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typingLoadsOnceWithTheLastTextTrimmed();
    void disposeDropsThePendingLoad();
    void onlyTheLatestOfOverlappingLoadsCounts();
    void entryChecksNameTheFirstBadLine_data();
    void entryChecksNameTheFirstBadLine();
    void failedSaveKeepsEverythingAndSuccessClearsIt();
    void failedReturnsReloadKeepsTheRows();
};
