#include "core/barcodes/barcode_models.h"

BarcodeEntry BarcodeEntry::fromJson(const Json &json)
{
    BarcodeEntry entry;
    entry.id = jsonString(json, "id");
    entry.value = jsonString(json, "value");
    entry.productId = jsonOptionalString(json, "productId");
    entry.productName = jsonOptionalString(json, "productName");
    return entry;
}
