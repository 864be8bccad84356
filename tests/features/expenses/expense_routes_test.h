#pragma once

#include <QObject>

class ExpenseRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void seededBook();
    void refusals_data();
    void refusals();
    void editReplacesTheRecordAndMovesTheMoney();
    void categoriesByNameWithoutDuplicates();
    void expenseEndToEnd();
};
