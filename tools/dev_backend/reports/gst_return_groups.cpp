/*
 * Adds up ledger sums head by head in integer paise and writes them as rupees into a caller's JSON
 * row, keeping the fields already there.
 */
#include "dev_backend/reports/gst_return_groups.h"

namespace devbackend {

void GstReturnSums::add(const GstReturnSums &other)
{
    taxable += other.taxable;
    cgst += other.cgst;
    sgst += other.sgst;
    igst += other.igst;
    cess += other.cess;
}

nlohmann::ordered_json GstReturnSums::amountsJson(nlohmann::ordered_json row, const char *valueKey,
                                                  bool withCess) const
{
    const auto rupees = [](long long paise) { return static_cast<double>(paise) / 100; };
    row["taxableAmount"] = rupees(taxable);
    row["cgstAmount"] = rupees(cgst);
    row["sgstAmount"] = rupees(sgst);
    row["igstAmount"] = rupees(igst);
    if (withCess)
        row["cessAmount"] = rupees(cess);
    // The value includes cess even when withCess leaves its column out.
    row[valueKey] = rupees(value());
    return row;
}

} // namespace devbackend
