#pragma once

#include <QObject>

class ExpensesScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rightsDecideTheActions_data();
    void rightsDecideTheActions();
    void headerAndCards();
    void chipsFilterAndReload();
    void noCategoriesNoChips();
    void failedLoadIsNotAnEmptyBook();
    void addIsHeardAsTheDialogThenItsAmount();
    void dialogChecksInOrder_data();
    void dialogChecksInOrder();
    void editKeepsTheDayAndAddsTheReason();
    void editOfAnExpenseWithoutAccountAsksForOne();
    void failedAccountsAreSaid();
    void saveSendsOnceAndHoldsTheDialog();
    void deleteText_data();
    void deleteText();
    void deleteSendsTheReasonAndHoldsTheBin();
    void newCategory_data();
    void newCategory();
};
