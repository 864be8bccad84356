#pragma once

#include <QObject>

class InvoicesControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void queryFollowsTheFilters_data();
    void queryFollowsTheFilters();
    void sameChipLoadsAgain();
    void overtakenReplyIsDropped();
    void failedReloadKeepsTheRegister_data();
    void failedReloadKeepsTheRegister();
};
