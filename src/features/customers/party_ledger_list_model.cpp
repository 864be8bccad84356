#include "features/customers/party_ledger_list_model.h"

#include "core/common/ist_time.h"
#include "core/common/number_format.h"

#include <algorithm>
#include <cmath>

namespace {

// The amount as the row writes it, or nothing when it rounds to zero.
QString shownAmount(double value)
{
    const QString text = formatDecimal(std::abs(value), 2);
    return text == QLatin1String("0.00") ? QString() : text;
}

} // namespace

PartyLedgerListModel::PartyLedgerListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void PartyLedgerListModel::setLedger(const QList<PartyLedgerEntry> &entries, double availableCredit, bool canManage)
{
    beginResetModel();
    m_entries = entries;
    std::reverse(m_entries.begin(), m_entries.end());
    m_availableCredit = availableCredit;
    m_canManage = canManage;
    endResetModel();
}

const PartyLedgerEntry &PartyLedgerListModel::entryAt(int row) const
{
    return m_entries.at(row);
}

QList<PartyLedgerListModel::Action> PartyLedgerListModel::actionsAt(int row) const
{
    return actionsFor(m_entries.at(row), m_availableCredit, m_canManage);
}

int PartyLedgerListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant PartyLedgerListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const PartyLedgerEntry &entry = m_entries.at(index.row());
    switch (role) {
    case DescriptionRole:
        return entry.description;
    case DateRole:
        return dateText(entry.date);
    case AmountRole:
        return amountOf(entry).second;
    case SideRole:
        return int(amountOf(entry).first);
    case BalanceRole:
        return QStringLiteral("Balance ₹") + formatDecimal(entry.balance, 2);
    case InvoiceRole:
        return entry.isInvoice();
    case HasActionsRole:
        return !actionsFor(entry, m_availableCredit, m_canManage).isEmpty();
    default:
        return {};
    }
}

QList<PartyLedgerListModel::Action> PartyLedgerListModel::actionsFor(const PartyLedgerEntry &entry,
                                                                     double availableCredit, bool canManage)
{
    QList<Action> actions;
    if (!entry.billId)
        return actions;
    const bool hasDue = entry.remainingDue.value_or(0) > 0;
    const bool invoice = entry.isInvoice();
    if (invoice)
        actions.append(Action::ViewInvoice);
    // Everything else changes the bill or messages the customer: members who manage billing only.
    if (!canManage)
        return actions;
    if (hasDue)
        actions.append(Action::RecordPayment);
    if (hasDue && availableCredit > 0)
        actions.append(Action::ApplyCredit);
    if (hasDue)
        actions.append(Action::SendReminder);
    if (invoice)
        actions.append(Action::ReturnItems);
    return actions;
}

QString PartyLedgerListModel::actionText(Action action)
{
    switch (action) {
    case Action::ViewInvoice:
        return QStringLiteral("View / share invoice");
    case Action::RecordPayment:
        return QStringLiteral("Record payment");
    case Action::ApplyCredit:
        return QStringLiteral("Apply store credit");
    case Action::SendReminder:
        return QStringLiteral("Send reminder");
    case Action::ReturnItems:
        return QStringLiteral("Return items");
    }
    return {};
}

std::pair<PartyLedgerListModel::Side, QString> PartyLedgerListModel::amountOf(const PartyLedgerEntry &entry)
{
    const bool invoice = entry.isInvoice();
    const double own = invoice ? entry.debit : entry.credit;
    const double other = invoice ? entry.credit : entry.debit;
    const bool ownShown = !shownAmount(own).isEmpty();
    if (!ownShown && shownAmount(other).isEmpty())
        return {Side::None, QString()};
    const double value = ownShown ? own : other;
    const bool onDebit = (ownShown == invoice) == (value > 0);
    if (onDebit)
        return {Side::Debit, QStringLiteral("+₹") + shownAmount(value)};
    return {Side::Credit, QStringLiteral("−₹") + shownAmount(value)};
}

QString PartyLedgerListModel::dateText(const QDateTime &instant)
{
    return toIst(instant).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}
