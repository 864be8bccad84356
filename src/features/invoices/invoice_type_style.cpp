#include "features/invoices/invoice_type_style.h"

#include "core/invoices/invoice_document.h"
#include "ui/theme/app_theme.h"

InvoiceTypeStyle InvoiceTypeStyle::of(const QString &documentType, const AppTheme &theme)
{
    const AppColorScheme &colors = theme.colors();
    if (documentType == InvoiceDocument::sale)
        return {QStringLiteral("Sale"), QStringLiteral("storefront"), colors.primary};
    if (documentType == InvoiceDocument::purchase)
        return {QStringLiteral("Purchase"), QStringLiteral("local_shipping"), QColor(0xF5, 0x7C, 0x00)};
    if (documentType == InvoiceDocument::saleReturn)
        return {QStringLiteral("Sale Return"), QStringLiteral("assignment_return"), colors.error};
    if (documentType == InvoiceDocument::purchaseReturn)
        return {QStringLiteral("Purchase Return"), QStringLiteral("keyboard_return"), QColor(0x7B, 0x1F, 0xA2)};
    return {documentType, QStringLiteral("description"), colors.primary};
}
