#pragma once

#include "core/reports/bank_statement_transaction_row.h"

#include <QDateTime>
#include <QList>
#include <QString>

// One money account's statement for a period: the opening balance, its movements in the order
// sent, their totals and the closing balance. The reply's "accountId" must be there but is not
// kept.
struct BankStatementReport {
    QDateTime from;
    QDateTime to;
    QString accountName;
    double openingBalance = 0;
    QList<BankStatementTransactionRow> transactions;
    double totalCredit = 0;
    double totalDebit = 0;
    double closingBalance = 0;

    // Every key is required; TypeError or FormatError for a reply of another shape.
    static BankStatementReport fromJson(const Json &json);
};
