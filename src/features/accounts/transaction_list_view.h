#pragma once

#include "features/accounts/transaction_list_model.h"

#include <QListView>

class AppTheme;

// A list of account movements that is as tall as its rows, for pages that scroll as a whole.
class TransactionListView : public QListView {
    Q_OBJECT
public:
    TransactionListView(const AppTheme &theme, TransactionListModel::Title title, QWidget *parent = nullptr);

    TransactionListModel *transactionModel() const { return m_model; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    TransactionListModel *m_model;
};
