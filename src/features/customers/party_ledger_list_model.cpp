#include "features/customers/party_ledger_list_model.h"

PartyLedgerListModel::PartyLedgerListModel(QObject *parent)
    : LedgerListModel(parent)
{
}

void PartyLedgerListModel::setLedger(const QList<PartyLedgerEntry> &entries, double availableCredit, AccessLevel billing)
{
    m_entries = entries;
    m_availableCredit = availableCredit;
    m_billing = billing;
    QList<bool> hasActions;
    for (const PartyLedgerEntry &entry : entries)
        hasActions.append(!actionsFor(entry, availableCredit, billing).isEmpty());
    setLines(StatementLine::listOf(entries), hasActions);
}

const PartyLedgerEntry &PartyLedgerListModel::entryAt(int row) const
{
    return m_entries.at(replyIndex(row));
}

QList<PartyLedgerListModel::Action> PartyLedgerListModel::actionsAt(int row) const
{
    return actionsFor(entryAt(row), m_availableCredit, m_billing);
}

QList<PartyLedgerListModel::Action> PartyLedgerListModel::actionsFor(const PartyLedgerEntry &entry,
                                                                     double availableCredit, AccessLevel billing)
{
    QList<Action> actions;
    // The bill is billing's: a member who may not view it gets no way to it.
    if (!entry.billId || billing == AccessLevel::None)
        return actions;
    const bool hasDue = entry.remainingDue.value_or(0) > 0;
    const bool invoice = entry.isInvoice();
    if (invoice)
        actions.append(Action::ViewInvoice);
    // Everything else changes the bill or messages the customer: members who manage billing only.
    if (billing != AccessLevel::Manage)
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
    return LedgerListModel::amountOf(StatementLine::of(entry));
}

#include "moc_party_ledger_list_model.cpp"
