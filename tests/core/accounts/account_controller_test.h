/*
 * Declares the Qt Test slots for the account controller; a _data slot supplies the rows for its
 * namesake.
 */
#pragma once

#include <QObject>

class AccountControllerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void requestsRunTogether_data();
    void requestsRunTogether();
    void failedSummaryReplacesNothing();
    void firstFailureToCompleteWins();
    void mutationAfterwardsReloads_data();
    void mutationAfterwardsReloads();
    void supersededLoadWritesNothing();
};
