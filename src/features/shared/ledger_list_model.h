#pragma once

#include "core/parties/statement_line.h"

#include <QAbstractListModel>
#include <QList>

#include <utility>

// The lines of a party's statement as list rows, newest first (the reverse of the reply), with
// the texts a row shows and whether it offers an action. The figures are the back-end's:
// reversing the order changes none of them.
class LedgerListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // Which side a row's amount stands on: the party owes it, or it is in the party's favour.
    enum class Side { None, Debit, Credit };

    enum Role {
        DescriptionRole = Qt::DisplayRole,
        DateRole = Qt::UserRole + 1,
        AmountRole,
        SideRole,
        BalanceRole,
        KindRole, // the line's StatementLine::Kind, as an int
        HasActionsRole,
    };

    explicit LedgerListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The row's amount: its own side (the debit of a charge, the credit of anything else) when
    // not zero, else the other side when that is not; a negative amount stands on the opposite
    // side. "+₹" for a debit, "−₹" (U+2212) for a credit; nothing when both sides are zero.
    static std::pair<Side, QString> amountOf(const StatementLine &line);
    // "2024-03-05 09:07", the time in India.
    static QString dateText(const QDateTime &instant);

protected:
    // lines in reply order; hasAction[i] tells whether lines[i] offers an action.
    void setLines(QList<StatementLine> lines, const QList<bool> &hasAction);
    // Where in the reply the line of row stands.
    int replyIndex(int row) const { return int(m_lines.size()) - 1 - row; }

private:
    QList<StatementLine> m_lines; // newest first
    QList<bool> m_hasAction;      // by row
};
