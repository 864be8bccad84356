#pragma once

#include "core/permissions/permission_module.h"

#include <QString>

#include <optional>

// What tells the quotations, proforma invoices and sale orders apart: their collection on the
// back-end, the module whose rights change them, and their wording. The list screen and the entry
// page are the same for all three.
struct QuotationCollection {
    QString basePath;
    PermissionModule module;
    // The list.
    QString headerTitle;
    QString countSuffix; // after the total: " quotation(s)"
    QString newButton;
    QString emptyIcon;
    QString emptyTitle;
    QString emptyText;
    QString deleteTitle;
    // The invoice preview: a quotation is marked so, the other two go by their base path.
    bool previewAsQuotation = false;
    std::optional<QString> previewBasePath;
    // The entry page.
    QString pageTitle;
    QString saveButton;
    QString savedTitle;
    QString savedPrefix; // before the number in the success dialog: "Quotation "
    QString noun; // "quotation", in the question before an unsaved one is left

    static const QuotationCollection &quotations();
    static const QuotationCollection &proformaInvoices();
    static const QuotationCollection &saleOrders();
};
