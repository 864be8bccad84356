#include "core/reports/cashflow_by_type_row.h"

CashflowByTypeRow CashflowByTypeRow::fromJson(const Json &json)
{
    CashflowByTypeRow row;
    row.type = jsonString(json, "type");
    row.amount = jsonDouble(json, "amount");
    return row;
}
