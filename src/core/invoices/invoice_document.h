#pragma once

#include "core/invoices/invoice_document_item.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One money document of the register: a bill, a purchase or a return of either. A type word the
// client does not know is held as sent.
struct InvoiceDocument {
    static inline const QString sale = QStringLiteral("SALE");
    static inline const QString purchase = QStringLiteral("PURCHASE");
    static inline const QString saleReturn = QStringLiteral("SALE_RETURN");
    static inline const QString purchaseReturn = QStringLiteral("PURCHASE_RETURN");

    QString id;
    QString documentType;
    QString number;
    QString partyName;
    QDateTime date;
    double amount = 0; // for a return, the total refund
    std::optional<QString> status;
    std::optional<QString> reason;
    std::optional<QString> refundMethod;
    QList<InvoiceDocumentItem> items; // a return's lines; none when the key is missing or null

    // "status", "reason", "refundMethod" and "items" may be missing or null; every other key is
    // required. TypeError or FormatError for a document of another shape.
    static InvoiceDocument fromJson(const Json &json);
};
