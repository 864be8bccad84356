/*
 * Reads the invoice payload into the structures the PDF is drawn from: InvoiceView takes the bill,
 * the seller and an optional buyer from their nested objects. A failure in one of them ends the
 * whole read, as nothing is caught here.
 */
#include "core/invoice/invoice_models.h"

InvoiceOrganization InvoiceOrganization::fromJson(const Json &json)
{
    InvoiceOrganization organization;
    organization.name = jsonString(json, "name");
    organization.address = jsonOptionalString(json, "address");
    organization.phone = jsonOptionalString(json, "phone");
    (void)jsonOptionalString(json, "email");
    organization.gstin = jsonOptionalString(json, "gstin");
    (void)jsonOptionalString(json, "logoUrl");
    // Only an absent theme is replaced here; an unknown name is kept and falls back to classic
    // when the theme is looked up.
    organization.invoiceTheme = jsonOptionalString(json, "invoiceTheme").value_or(QStringLiteral("classic"));
    return organization;
}

InvoiceCustomer InvoiceCustomer::fromJson(const Json &json)
{
    InvoiceCustomer customer;
    customer.name = jsonString(json, "name");
    customer.phone = jsonOptionalString(json, "phone");
    (void)jsonOptionalString(json, "email");
    customer.gstin = jsonOptionalString(json, "gstin");
    customer.address = jsonOptionalString(json, "address");
    return customer;
}

InvoiceView InvoiceView::fromJson(const Json &json)
{
    InvoiceView view;
    view.bill = Bill::fromJson(jsonObject(json, "bill"));
    view.organization = InvoiceOrganization::fromJson(jsonObject(json, "organization"));
    if (const Json *customer = jsonOptionalObject(json, "customer"))
        view.customer = InvoiceCustomer::fromJson(*customer);
    // Needs the bill read above, since its type decides the kind.
    view.kind = invoiceDocumentKindForType(view.bill.type);
    return view;
}
