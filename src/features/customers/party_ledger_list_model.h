#pragma once

#include "core/customer/customer_models.h"

#include <QAbstractListModel>
#include <QList>

// The lines of a customer's statement as list rows, newest first (the reverse of the reply),
// with the texts a row shows and the actions its menu offers. The figures are the back-end's:
// reversing the order changes none of them.
class PartyLedgerListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The menu's items, in the menu's order.
    enum class Action { ViewInvoice, RecordPayment, ApplyCredit, SendReminder, ReturnItems };
    // Which side a row's amount stands on: the customer owes it, or it is in the customer's favour.
    enum class Side { None, Debit, Credit };

    enum Role {
        DescriptionRole = Qt::DisplayRole,
        DateRole = Qt::UserRole + 1,
        AmountRole,
        SideRole,
        BalanceRole,
        InvoiceRole,
        HasActionsRole,
    };

    explicit PartyLedgerListModel(QObject *parent = nullptr);

    // entries in reply order; availableCredit decides "Apply store credit"; without canManage
    // only viewing the invoice is offered.
    void setLedger(const QList<PartyLedgerEntry> &entries, double availableCredit, bool canManage);

    // The entry a row shows.
    const PartyLedgerEntry &entryAt(int row) const;
    QList<Action> actionsAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    static QList<Action> actionsFor(const PartyLedgerEntry &entry, double availableCredit, bool canManage);
    static QString actionText(Action action);
    // The row's amount: its own side (the debit of an invoice, the credit of anything else) when
    // not zero, else the other side when that is not; a negative amount stands on the opposite
    // side. "+₹" for a debit, "−₹" (U+2212) for a credit; nothing when both sides are zero.
    static std::pair<Side, QString> amountOf(const PartyLedgerEntry &entry);
    // "2024-03-05 09:07", the time in India.
    static QString dateText(const QDateTime &instant);

private:
    QList<PartyLedgerEntry> m_entries; // newest first
    double m_availableCredit = 0;
    bool m_canManage = false;
};
