/*
 * Holds the three fixed descriptions that let one list screen and one entry page serve quotations,
 * proforma invoices and sale orders. Each accessor builds its description on the first call and
 * returns the same constant object from then on, so callers may keep the reference while the
 * program runs. The initializers name their fields and must follow the order in which the struct
 * declares them.
 */
#include "features/quotations/quotation_collection.h"

const QuotationCollection &QuotationCollection::quotations()
{
    // The only one of the three with its own permission module and the only one marked for the
    // preview by the flag, so it has no preview path. The spaces inside the texts matter because
    // they are joined to a number: 3 with the suffix gives "3 quotation(s)".
    static const QuotationCollection collection{
        .basePath = QStringLiteral("/quotations"),
        .module = PermissionModule::Quotations,
        .headerTitle = QStringLiteral("Quotations"),
        .countSuffix = QStringLiteral(" quotation(s)"),
        .newButton = QStringLiteral("New quotation"),
        .emptyIcon = QStringLiteral("request_quote"),
        .emptyTitle = QStringLiteral("No quotations yet"),
        .emptyText = QStringLiteral("Save an estimate to send a customer before billing them."),
        .deleteTitle = QStringLiteral("Delete quotation?"),
        .previewAsQuotation = true,
        .previewBasePath = std::nullopt,
        .pageTitle = QStringLiteral("New Quotation"),
        .saveButton = QStringLiteral("Save Quotation"),
        .savedTitle = QStringLiteral("Quotation saved"),
        .savedPrefix = QStringLiteral("Quotation "),
        .noun = QStringLiteral("quotation"),
    };
    return collection;
}

const QuotationCollection &QuotationCollection::proformaInvoices()
{
    // Its rights come from the billing module, not the quotations one. The preview goes by the
    // path, which repeats basePath; change the two together.
    static const QuotationCollection collection{
        .basePath = QStringLiteral("/proforma-invoices"),
        .module = PermissionModule::Billing,
        .headerTitle = QStringLiteral("Proforma Invoice"),
        .countSuffix = QStringLiteral(" proforma invoice(s)"),
        .newButton = QStringLiteral("New proforma invoice"),
        .emptyIcon = QStringLiteral("description"),
        .emptyTitle = QStringLiteral("No proforma invoices yet"),
        .emptyText = QStringLiteral("Save a proforma invoice to send a customer before billing them."),
        .deleteTitle = QStringLiteral("Delete proforma invoice?"),
        .previewAsQuotation = false,
        .previewBasePath = QStringLiteral("/proforma-invoices"),
        .pageTitle = QStringLiteral("New Proforma Invoice"),
        .saveButton = QStringLiteral("Save Proforma Invoice"),
        .savedTitle = QStringLiteral("Proforma invoice saved"),
        .savedPrefix = QStringLiteral("Proforma Invoice "),
        .noun = QStringLiteral("proforma invoice"),
    };
    return collection;
}

const QuotationCollection &QuotationCollection::saleOrders()
{
    // Also governed by the billing module and previewed by its path. The noun is in lower case
    // because it stands in the middle of a sentence, unlike the titles.
    static const QuotationCollection collection{
        .basePath = QStringLiteral("/sale-orders"),
        .module = PermissionModule::Billing,
        .headerTitle = QStringLiteral("Sale Order"),
        .countSuffix = QStringLiteral(" sale order(s)"),
        .newButton = QStringLiteral("New sale order"),
        .emptyIcon = QStringLiteral("assignment_turned_in"),
        .emptyTitle = QStringLiteral("No sale orders yet"),
        .emptyText = QStringLiteral("Save a sale order to track a confirmed order before billing it."),
        .deleteTitle = QStringLiteral("Delete sale order?"),
        .previewAsQuotation = false,
        .previewBasePath = QStringLiteral("/sale-orders"),
        .pageTitle = QStringLiteral("New Sale Order"),
        .saveButton = QStringLiteral("Save Sale Order"),
        .savedTitle = QStringLiteral("Sale order saved"),
        .savedPrefix = QStringLiteral("Sale Order "),
        .noun = QStringLiteral("sale order"),
    };
    // Initialization of a local static is thread-safe in C++, so a simultaneous first call still
    // builds one object.
    return collection;
}
