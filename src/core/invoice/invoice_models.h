#pragma once

#include "core/api/json.h"
#include "core/billing/bill_models.h"
#include "core/invoice/invoice_document_kind.h"

#include <QString>

#include <optional>

// Reading fails as for bills: TypeError for a missing required member or one of the wrong type
// (the e-mail and logo are checked although never shown).

// The seller on an invoice: the active store.
struct InvoiceOrganization {
    QString name;
    std::optional<QString> address;
    std::optional<QString> phone;
    std::optional<QString> gstin;
    QString invoiceTheme; // wire name; "classic" when the payload has none

    static InvoiceOrganization fromJson(const Json &json);
};

// The buyer on an invoice.
struct InvoiceCustomer {
    QString name;
    std::optional<QString> phone;
    std::optional<QString> gstin;
    std::optional<QString> address;

    static InvoiceCustomer fromJson(const Json &json);
};

// Everything an invoice is rendered from.
struct InvoiceView {
    Bill bill;
    InvoiceOrganization organization;
    std::optional<InvoiceCustomer> customer; // none: a bill without customer
    // Read from the bill's type; the repository overrides it by the collection fetched.
    InvoiceDocumentKind kind = InvoiceDocumentKind::taxInvoice;

    static InvoiceView fromJson(const Json &json);
};
