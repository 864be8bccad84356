#include "core/reports/gst_left_out_bills.h"

#include "core/common/date_text.h"
#include "core/common/ist_time.h"
#include "core/reports/report_date_time.h"

namespace {

GstLeftOutBills::Bill leftOutBill(const Json &json)
{
    return {.invoiceNumber = jsonString(json, "invoiceNumber"),
            .billDate = reportDateTime(json, "billDate"),
            .customerName = jsonOptionalString(json, "customerName"),
            .reverseCharge = jsonString(json, "taxMode") == QStringLiteral("REVERSE_GST"),
            .value = jsonDouble(json, "value")};
}

GstLeftOutBills::CreditNote leftOutCreditNote(const Json &json)
{
    return {.creditNoteNumber = jsonString(json, "creditNoteNumber"),
            .issuedAt = reportDateTime(json, "issuedAt"),
            .customerName = jsonString(json, "customerName"),
            .originalInvoiceNumber = jsonString(json, "originalInvoiceNumber"),
            .amount = jsonDouble(json, "amount"),
            .late = jsonString(json, "reason") == QStringLiteral("LATE")};
}

QString leftOutCustomer(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("Walk-in customer") : name;
}

} // namespace

std::optional<GstLeftOutBills> GstLeftOutBills::fromReply(const Json &reply)
{
    const Json *json = jsonOptionalObject(reply, "leftOutBills");
    if (!json)
        return std::nullopt;
    GstLeftOutBills left{.count = jsonInt(*json, "count"),
                         .taxableValue = jsonDouble(*json, "taxableValue"),
                         .taxAmount = jsonDouble(*json, "taxAmount"),
                         .reverseChargeTax = jsonOptionalDouble(*json, "reverseChargeTax").value_or(0),
                         .bills = {},
                         .creditNotes = {}};
    if (const Json *bills = jsonOptionalArray(*json, "bills")) {
        for (const Json &bill : *bills)
            left.bills.append(leftOutBill(bill));
    }
    if (const Json *notes = jsonOptionalArray(*json, "creditNotes")) {
        for (const Json &note : *notes)
            left.creditNotes.append(leftOutCreditNote(note));
    }
    return left;
}

QString GstLeftOutBills::text(const std::function<QString(double)> &money) const
{
    QString text;
    if (count == 0) {
        text = QStringLiteral("No bill of this period was made \"Without GST\" or under reverse charge, so this report "
                              "covers every bill of the sales register.");
    } else {
        text = QStringLiteral("%1 made \"Without GST\" or under reverse charge %2 left out of this report: %3 taxable "
                              "value, %4 tax as the sales register counts it. Add them to match the sales register.")
                   .arg(count == 1 ? QStringLiteral("1 bill") : QStringLiteral("%1 bills").arg(count),
                        count == 1 ? QStringLiteral("is") : QStringLiteral("are"), money(taxableValue),
                        money(taxAmount));
    }
    if (reverseChargeTax != 0) {
        text += QStringLiteral(" The recipients of the reverse-charge bills pay their tax, %1, to the government "
                               "themselves; neither this report nor the register counts it.")
                    .arg(money(reverseChargeTax));
    }
    if (creditNotes.size() == 1) {
        text += QStringLiteral(" 1 credit note of this period is left out too: it lowers no tax, being on a bill left "
                               "out or past its time limit.");
    } else if (creditNotes.size() > 1) {
        text += QStringLiteral(" %1 credit notes of this period are left out too: they lower no tax, being on bills "
                               "left out or past their time limit.")
                    .arg(creditNotes.size());
    }
    if (!bills.isEmpty() || !creditNotes.isEmpty())
        text += bills.size() + creditNotes.size() == 1 ? QStringLiteral(" It is named below.")
                                                       : QStringLiteral(" Each is named below.");
    return text;
}

QStringList GstLeftOutBills::documentHeaders()
{
    return {QStringLiteral("Document"), QStringLiteral("Date"), QStringLiteral("Customer"),
            QStringLiteral("Left out because"), QStringLiteral("Value")};
}

QList<QStringList> GstLeftOutBills::documentRows(const std::function<QString(double)> &money) const
{
    QList<QStringList> rows;
    rows.reserve(bills.size() + creditNotes.size());
    for (const Bill &bill : bills) {
        rows.append({bill.invoiceNumber, paddedDateText(istDate(bill.billDate)),
                     leftOutCustomer(bill.customerName.value_or(QString())),
                     bill.reverseCharge ? QStringLiteral("Under reverse charge")
                                        : QStringLiteral("Made \"Without GST\""),
                     money(bill.value)});
    }
    for (const CreditNote &note : creditNotes) {
        rows.append({note.creditNoteNumber, paddedDateText(istDate(note.issuedAt)), leftOutCustomer(note.customerName),
                     note.late ? QStringLiteral("Credit note on %1, past its time limit").arg(note.originalInvoiceNumber)
                               : QStringLiteral("Credit note on %1, a bill left out").arg(note.originalInvoiceNumber),
                     money(note.amount)});
    }
    return rows;
}
