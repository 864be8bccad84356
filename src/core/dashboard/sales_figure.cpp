#include "core/dashboard/sales_figure.h"

SalesFigure SalesFigure::fromJson(const Json &json)
{
    return {jsonInt(json, "count"), jsonDouble(json, "total")};
}
