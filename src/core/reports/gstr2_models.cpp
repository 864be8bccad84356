#include "core/reports/gstr2_models.h"

#include "core/api/type_error.h"
#include "core/reports/report_date_time.h"

namespace {

// A member that must be present but may be null.
std::optional<QString> gstr2NullableText(const Json &json, std::string_view key)
{
    if (json.is_object() && !json.contains(key))
        throw TypeError(QStringLiteral("Missing \"%1\"").arg(QString::fromUtf8(key.data(), qsizetype(key.size()))));
    return jsonOptionalString(json, key);
}

} // namespace

Gstr2Summary Gstr2Summary::fromJson(const Json &json)
{
    Gstr2Summary summary;
    summary.b2bEntryCount = jsonInt(json, "b2bEntryCount");
    summary.unregisteredEntryCount = jsonInt(json, "unregisteredEntryCount");
    summary.taxableAmount = jsonDouble(json, "taxableAmount");
    summary.cgstAmount = jsonDouble(json, "cgstAmount");
    summary.sgstAmount = jsonDouble(json, "sgstAmount");
    summary.igstAmount = jsonDouble(json, "igstAmount");
    summary.totalTax = jsonDouble(json, "totalTax");
    summary.totalValue = jsonDouble(json, "totalValue");
    return summary;
}

QString Gstr2Summary::taxOnPurchasesLabel()
{
    return QStringLiteral("Tax on purchases");
}

Gstr2B2bRow Gstr2B2bRow::fromJson(const Json &json)
{
    Gstr2B2bRow row;
    row.purchaseId = jsonString(json, "purchaseId");
    row.referenceNumber = gstr2NullableText(json, "referenceNumber");
    row.purchaseDate = reportDateTime(json, "purchaseDate");
    row.supplierName = jsonString(json, "supplierName");
    row.supplierGstin = jsonString(json, "supplierGstin");
    row.ratePercent = jsonDouble(json, "ratePercent");
    row.taxableAmount = jsonDouble(json, "taxableAmount");
    row.cgstAmount = jsonDouble(json, "cgstAmount");
    row.sgstAmount = jsonDouble(json, "sgstAmount");
    row.igstAmount = jsonDouble(json, "igstAmount");
    row.invoiceValue = jsonDouble(json, "invoiceValue");
    return row;
}

Gstr2UnregisteredRow Gstr2UnregisteredRow::fromJson(const Json &json)
{
    Gstr2UnregisteredRow row;
    row.isInterstate = jsonBool(json, "isInterstate");
    row.ratePercent = jsonDouble(json, "ratePercent");
    row.entryCount = jsonInt(json, "entryCount");
    row.taxableAmount = jsonDouble(json, "taxableAmount");
    row.cgstAmount = jsonDouble(json, "cgstAmount");
    row.sgstAmount = jsonDouble(json, "sgstAmount");
    row.igstAmount = jsonDouble(json, "igstAmount");
    row.totalValue = jsonDouble(json, "totalValue");
    return row;
}

Gstr2HsnRow Gstr2HsnRow::fromJson(const Json &json)
{
    Gstr2HsnRow row;
    row.hsnSacCode = gstr2NullableText(json, "hsnSacCode");
    row.unit = gstr2NullableText(json, "unit");
    row.ratePercent = jsonDouble(json, "ratePercent");
    row.totalQuantity = jsonDouble(json, "totalQuantity");
    row.taxableAmount = jsonDouble(json, "taxableAmount");
    row.cgstAmount = jsonDouble(json, "cgstAmount");
    row.sgstAmount = jsonDouble(json, "sgstAmount");
    row.igstAmount = jsonDouble(json, "igstAmount");
    row.totalTax = jsonDouble(json, "totalTax");
    row.totalValue = jsonDouble(json, "totalValue");
    return row;
}

Gstr2Report Gstr2Report::fromJson(const Json &json)
{
    Gstr2Report report;
    report.from = reportDateTime(json, "from");
    report.to = reportDateTime(json, "to");
    report.b2b = listOf<Gstr2B2bRow>(jsonArray(json, "b2b"));
    report.unregistered = listOf<Gstr2UnregisteredRow>(jsonArray(json, "unregistered"));
    report.hsnSac = listOf<Gstr2HsnRow>(jsonArray(json, "hsnSac"));
    report.summary = Gstr2Summary::fromJson(jsonObject(json, "summary"));
    report.eligibleItc = GstReturnItc::fromJson(jsonObject(json, "eligibleItc"));
    return report;
}
