#pragma once

#include "core/accounts/account_models.h"

#include <QAbstractListModel>
#include <QList>

// Account movements as list rows: the texts a row shows and whether the money came in. The
// account pages name the account after the amount; one account's history gives the balance the
// movement left instead.
class TransactionListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Title { WithAccountName, WithResultingBalance };
    enum Role {
        TitleRole = Qt::DisplayRole,
        SubtitleRole = Qt::UserRole + 1,
        DateRole,
        IncomingRole,
    };

    explicit TransactionListModel(Title title, QObject *parent = nullptr);

    void setTransactions(const QList<AccountTransaction> &transactions);
    const QList<AccountTransaction> &transactions() const { return m_transactions; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // "+₹500.00 · Cash" / "₹-500.00"; or "+₹1000.00 (now ₹2500.00)".
    static QString titleText(const AccountTransaction &transaction, Title title);
    // The type word, then " · " and the note when there is one.
    static QString subtitleText(const AccountTransaction &transaction);
    // The India Standard Time day, yyyy-MM-dd.
    static QString dateText(const AccountTransaction &transaction);
    static bool isIncoming(const AccountTransaction &transaction) { return transaction.amount > 0; }

private:
    Title m_title;
    QList<AccountTransaction> m_transactions;
};
