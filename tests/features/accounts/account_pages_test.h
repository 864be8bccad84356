#pragma once

#include <QObject>

class AccountPagesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowTexts_data();
    void rowTexts();
    void overviewFigures();
    void overviewNavigates();
    void overviewFailedFirstLoad();
    void typePageRights_data();
    void typePageRights();
    void typePageWithoutAccountsShowsOnlyEmptyState();
    void typePageFailedLoadIsNotEmpty();
    void deletion_data();
    void deletion();
};
