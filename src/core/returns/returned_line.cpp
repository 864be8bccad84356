#include "core/returns/returned_line.h"

void ReturnedLine::readShared(const Json &json)
{
    id = jsonString(json, "id");
    productId = jsonString(json, "productId");
    productName = jsonString(json, "productName");
    quantity = jsonDouble(json, "quantity");
    refundAmount = jsonDouble(json, "refundAmount");
}
