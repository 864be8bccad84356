#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// One line of a party's statement as the sheet and the PDF show it, whichever party it belongs
// to. Every figure is the back-end's.
struct StatementLine {
    QDateTime date; // UTC
    QString description;
    double debit = 0;
    double credit = 0;
    double balance = 0;
    bool charge = false; // a bill or a purchase: its own side is the debit, a payment's the credit

    // The line of a customer's or supplier's ledger entry.
    template <typename Entry>
    static StatementLine of(const Entry &entry, bool charge)
    {
        return {entry.date, entry.description, entry.debit, entry.credit, entry.balance, charge};
    }
    // The lines of a customer's or supplier's ledger entries, in their order; isCharge tells a
    // bill or purchase.
    template <typename Entry>
    static QList<StatementLine> listOf(const QList<Entry> &entries, bool (Entry::*isCharge)() const)
    {
        QList<StatementLine> lines;
        lines.reserve(entries.size());
        for (const Entry &e : entries)
            lines.append(of(e, (e.*isCharge)()));
        return lines;
    }
};
