/*
 * Turns an already filled LeftOutBills into JSON. One pass lists the bills, a second the credit
 * notes, and both arrays then go in beside the stored totals, with paise becoming rupees only on
 * the way out.
 */
#include "dev_backend/reports/gst_ledger.h"

namespace devbackend {

namespace {

double leftOutRupees(long long paise)
{
    return static_cast<double>(paise) / 100;
}

} // namespace

Json LeftOutBills::json() const
{
    Json listed = Json::array();
    for (const Bill &bill : bills) {
        listed.push_back(Json{{"billId", bill.billId},
                              {"invoiceNumber", bill.invoiceNumber},
                              {"billDate", bill.billDate},
                              {"customerName", bill.customerName ? Json(*bill.customerName) : Json(nullptr)},
                              {"taxMode", bill.taxMode},
                              {"taxableValue", leftOutRupees(bill.taxablePaise)},
                              {"taxAmount", leftOutRupees(bill.taxPaise)},
                              {"value", leftOutRupees(bill.valuePaise)}});
    }
    Json notes = Json::array();
    for (const CreditNote &note : creditNotes) {
        // The late flag alone picks the reason, so a note without it is reported as being on a
        // bill left out.
        notes.push_back(Json{{"id", note.id},
                             {"creditNoteNumber", note.number},
                             {"issuedAt", note.issuedAt},
                             {"customerName", note.customerName},
                             {"originalInvoiceNumber", note.originalInvoiceNumber},
                             {"amount", leftOutRupees(note.amountPaise)},
                             {"reason", note.late ? "LATE" : "BILL_LEFT_OUT"}});
    }
    // The count and totals are the struct's own fields, not recomputed from bills, so whoever
    // fills them must keep them in step with the list.
    return Json{{"count", count},
                {"taxableValue", leftOutRupees(taxablePaise)},
                {"taxAmount", leftOutRupees(taxPaise)},
                {"reverseChargeTax", leftOutRupees(reverseChargeTaxPaise)},
                {"bills", std::move(listed)},
                {"creditNotes", std::move(notes)}};
}

} // namespace devbackend
