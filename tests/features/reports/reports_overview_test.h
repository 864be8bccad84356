#pragma once

#include <QObject>

class ReportsOverviewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void everyRequestInFlightTogether();
    void onlyTheCardsTheMemberMaySee_data();
    void onlyTheCardsTheMemberMaySee();
    void anyFailureStoresNothing_data();
    void anyFailureStoresNothing();
    void laterLoadWinsOverEarlier();
    void failedFirstLoadShowsRetry();
    void cardsShowTheFigures();
    void gstCardIsEachHeadAsGstr3bFilesIt_data();
    void gstCardIsEachHeadAsGstr3bFilesIt();
    void refreshStartsOneLoad();
};
