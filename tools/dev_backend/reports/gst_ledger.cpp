#include "dev_backend/reports/gst_ledger.h"

namespace devbackend {

Json LeftOutBills::json() const
{
    return Json{{"count", count},
                {"taxableValue", static_cast<double>(taxablePaise) / 100},
                {"taxAmount", static_cast<double>(taxPaise) / 100},
                {"reverseChargeTax", static_cast<double>(reverseChargeTaxPaise) / 100}};
}

} // namespace devbackend
