#pragma once

#include <QObject>

class CustomerRepositoryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void requestsGoWhereTheyShould_data();
    void requestsGoWhereTheyShould();
    void creditNotesKeepEveryElement();
    void failuresReachTheCaller();
};
