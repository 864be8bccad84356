#pragma once

#include "core/expenses/expense_models.h"
#include "features/expenses/expense_card_delegate.h"

#include <QList>
#include <QWidget>

#include <qcorotask.h>

#include <optional>

class AuthController;
class ExpenseController;
class ChipGroup;
class ExpenseListModel;
class ListPage;
class PaymentAccountChoices;
class QPushButton;
class StoreSession;

// The expense book: the expenses of the chosen category with their count and sum, a row of
// category chips, and for members who may manage expenses the dialogs that add, edit and delete
// expenses and add categories. The first time it is shown it loads the book and the money
// accounts of its dialog.
class ExpensesScreen : public QWidget {
    Q_OBJECT
public:
    explicit ExpensesScreen(const StoreSession &session, QWidget *parent = nullptr);

    ExpenseController *controller() const { return m_controller; }
    PaymentAccountChoices *accounts() const { return m_accounts; }

private:
    void refresh();
    void refreshChips();
    void onCardAction(ExpenseCardDelegate::Action action, int row);
    QCoro::Task<> filter(std::optional<QString> categoryId);
    QCoro::Task<> showExpenseDialog(std::optional<Expense> editing);
    QCoro::Task<> confirmDelete(Expense expense);
    // Mutations never raise: the dialogs before them may.
    QCoro::Task<> addCategory();
    // A snack bar with the controller's text for a refused change.
    void reportRefusal();

    const StoreSession &m_session;
    bool m_canManage = false;
    ExpenseController *m_controller = nullptr;
    PaymentAccountChoices *m_accounts = nullptr;
    ListPage *m_page = nullptr;
    QPushButton *m_newCategory = nullptr;
    ChipGroup *m_chips = nullptr; // "All", then one per category of m_chipCategories
    QList<ExpenseCategory> m_chipCategories;
    ExpenseListModel *m_model = nullptr;
    ExpenseCardDelegate *m_delegate = nullptr;
};
