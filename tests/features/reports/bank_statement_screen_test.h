#pragma once

#include <QObject>

class BankStatementScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void accountsComeBeforeAnyStatement();
    void storeWithoutAccountsIsToldSo();
    void failedAccountFetchOffersRetry();
    void accountIdIsEncodedAndRepickingReloads();
    void onlyTheLatestAccountLands();
    void failedReloadKeepsTheStatementWithRetry();
    void longNotesAreCutOnScreenOnly();
};
