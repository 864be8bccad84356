#pragma once

#include <QObject>

// The "/bills" family's requests as they reach the server.
class BillingRepositoryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listPaths_data();
    void listPaths();
    void requests_data();
    void requests();
    void nonFiniteNumbersAreNeverSent();
    void failuresReachTheCaller();
};
