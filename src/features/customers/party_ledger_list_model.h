#pragma once

#include "core/customers/customer_models.h"
#include "core/permissions/access_level.h"
#include "features/shared/ledger_list_model.h"

#include <QList>

// A customer's statement as list rows, newest first, with the actions each row's menu offers.
class PartyLedgerListModel : public LedgerListModel {
    Q_OBJECT
public:
    // The menu's items, in the menu's order.
    enum class Action { ViewInvoice, RecordPayment, ApplyCredit, SendReminder, ReturnItems };

    explicit PartyLedgerListModel(QObject *parent = nullptr);

    // entries in reply order; availableCredit decides "Apply store credit"; billing is the member's
    // level on billing: with view rights only viewing the invoice is offered, without any nothing.
    void setLedger(const QList<PartyLedgerEntry> &entries, double availableCredit, AccessLevel billing);

    // The entry a row shows.
    const PartyLedgerEntry &entryAt(int row) const;
    QList<Action> actionsAt(int row) const;

    static QList<Action> actionsFor(const PartyLedgerEntry &entry, double availableCredit, AccessLevel billing);
    static QString actionText(Action action);
    // The row's amount of entry (see LedgerListModel::amountOf).
    static std::pair<Side, QString> amountOf(const PartyLedgerEntry &entry);

private:
    QList<PartyLedgerEntry> m_entries; // reply order
    double m_availableCredit = 0;
    AccessLevel m_billing = AccessLevel::None;
};
