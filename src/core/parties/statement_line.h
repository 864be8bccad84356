#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// One line of a party's statement as the sheet and the PDF show it, whichever party it belongs
// to. Every figure is the back-end's.
struct StatementLine {
    // A bill or a purchase; goods that came back (a return, a credit or debit note); or money
    // paid (anything else). A charge's own side is the debit, any other line's the credit.
    enum class Kind { Payment, Charge, GoodsBack };

    QDateTime date; // UTC
    QString description;
    double debit = 0;
    double credit = 0;
    double balance = 0;
    Kind kind = Kind::Payment;

    // The kind of a ledger entry's type: "INVOICE" and "PURCHASE" are charges, "RETURN",
    // "CREDIT_NOTE" and "DEBIT_NOTE" goods back; any other type is money paid.
    static Kind kindOf(const QString &type);

    // The line of a customer's or supplier's ledger entry.
    template <typename Entry>
    static StatementLine of(const Entry &entry)
    {
        return {entry.date, entry.description, entry.debit, entry.credit, entry.balance, kindOf(entry.type)};
    }
    // The lines of a customer's or supplier's ledger entries, in their order.
    template <typename Entry>
    static QList<StatementLine> listOf(const QList<Entry> &entries)
    {
        QList<StatementLine> lines;
        lines.reserve(entries.size());
        for (const Entry &e : entries)
            lines.append(of(e));
        return lines;
    }
};
