/*
 * Holds a copy of the account movements and turns them into the texts and flag that a row needs.
 * setTransactions replaces the whole list, and data() answers by role through the static text
 * helpers, which can also be used without a model. The title style chosen at construction applies
 * to all rows.
 */
#include "features/accounts/transaction_list_model.h"

#include "core/common/code_label.h"
#include "core/common/date_text.h"
#include "core/common/ist_time.h"
#include "core/common/number_format.h"
#include "ui/widgets/painted_row_actions.h"

TransactionListModel::TransactionListModel(Title title, QObject *parent)
    : QAbstractListModel(parent)
    , m_title(title)
{
}

void TransactionListModel::setTransactions(const QList<AccountTransaction> &transactions)
{
    // The swap must sit between these two calls, so that views drop their old indexes and learn
    // the new row count.
    beginResetModel();
    m_transactions = transactions;
    endResetModel();
}

int TransactionListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_transactions.size());
}

QVariant TransactionListModel::data(const QModelIndex &index, int role) const
{
    // Refuses invalid, out-of-range and foreign indexes before at(), which requires a valid
    // position.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AccountTransaction &transaction = m_transactions.at(index.row());
    switch (role) {
    case TitleRole:
        return titleText(transaction, m_title);
    case SubtitleRole:
        return subtitleText(transaction);
    case DateRole:
        return dateText(transaction);
    case IncomingRole:
        return isIncoming(transaction);
    // Title, subtitle and date are joined for screen readers, since the row is painted and has no
    // labels to read.
    case Qt::AccessibleTextRole:
        return PaintedRowActions::summary(
            {titleText(transaction, m_title), subtitleText(transaction), dateText(transaction)});
    default:
        return {};
    }
}

// An amount of -500 that leaves 1500 gives "₹-500.00 (now ₹1500.00)". Zero does not count as
// incoming and gets no plus sign.
QString TransactionListModel::titleText(const AccountTransaction &transaction, Title title)
{
    // Money out keeps its minus sign after the rupee sign: "₹-500.00".
    QString text = (isIncoming(transaction) ? QStringLiteral("+") : QString()) + formatMoney(transaction.amount);
    if (title == Title::WithResultingBalance)
        return text + QStringLiteral(" (now ") + formatMoney(transaction.resultingBalance) + QLatin1Char(')');
    if (transaction.accountName)
        text += QStringLiteral(" · ") + *transaction.accountName;
    return text;
}

// The comparison is exact, so a note differing from the type word in case alone is still shown.
QString TransactionListModel::subtitleText(const AccountTransaction &transaction)
{
    const QString type = codeLabel(transaction.type);
    // A note that only repeats the type in words ("Opening balance") is said once.
    if (transaction.note && !transaction.note->isEmpty() && *transaction.note != type)
        return type + QStringLiteral(" · ") + *transaction.note;
    return type;
}

// Converted to Indian time before the day is taken: 20:00 UTC is 01:30 there, so the movement
// shows under the next day.
QString TransactionListModel::dateText(const AccountTransaction &transaction)
{
    return isoDateText(istDate(transaction.createdAt));
}

#include "moc_transaction_list_model.cpp"
