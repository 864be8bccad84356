#pragma once

#include <QObject>

class ExpenseRepositoryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requests_data();
    void requests();
    void repliesThatDoNotParse_data();
    void repliesThatDoNotParse();
};
