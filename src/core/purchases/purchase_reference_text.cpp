#include "core/purchases/purchase_reference_text.h"

QString purchaseReferenceText(const std::optional<QString> &referenceNumber)
{
    return referenceNumber && !referenceNumber->isEmpty() ? *referenceNumber : QStringLiteral("—");
}
