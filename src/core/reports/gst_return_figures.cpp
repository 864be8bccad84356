#include "core/reports/gst_return_figures.h"


GstReturnHeads GstReturnHeads::fromJson(const Json &json)
{
    GstReturnHeads heads;
    heads.igst = GstHeadSummary::fromJson(jsonObject(json, "igst"));
    heads.cgst = GstHeadSummary::fromJson(jsonObject(json, "cgst"));
    heads.sgst = GstHeadSummary::fromJson(jsonObject(json, "sgst"));
    heads.cess = GstHeadSummary::fromJson(jsonObject(json, "cess"));
    if (const Json *total = jsonOptionalObject(json, "total"))
        heads.total = GstHeadSummary::fromJson(*total);
    return heads;
}

GstReturnItc GstReturnItc::fromJson(const Json &json)
{
    GstReturnItc itc;
    itc.igstAmount = jsonDouble(json, "igstAmount");
    itc.cgstAmount = jsonDouble(json, "cgstAmount");
    itc.sgstAmount = jsonDouble(json, "sgstAmount");
    itc.cessAmount = jsonDouble(json, "cessAmount");
    itc.totalItc = jsonDouble(json, "totalItc");
    return itc;
}

std::optional<GstLeftOutBills> GstLeftOutBills::fromReply(const Json &reply)
{
    const Json *json = jsonOptionalObject(reply, "leftOutBills");
    if (!json)
        return std::nullopt;
    return GstLeftOutBills{.count = jsonInt(*json, "count"),
                           .taxableValue = jsonDouble(*json, "taxableValue"),
                           .taxAmount = jsonDouble(*json, "taxAmount"),
                           .reverseChargeTax = jsonOptionalDouble(*json, "reverseChargeTax").value_or(0)};
}

QString GstLeftOutBills::text(const std::function<QString(double)> &money) const
{
    if (count == 0)
        return QStringLiteral("No bill of this period was made \"Without GST\" or under reverse charge, so this report "
                              "covers every bill of the sales register.");
    QString text = QStringLiteral("%1 made \"Without GST\" or under reverse charge %2 left out of this report: %3 "
                                  "taxable value, %4 tax as the sales register counts it. Add them to match the sales "
                                  "register.")
                       .arg(count == 1 ? QStringLiteral("1 bill") : QStringLiteral("%1 bills").arg(count),
                            count == 1 ? QStringLiteral("is") : QStringLiteral("are"), money(taxableValue),
                            money(taxAmount));
    if (reverseChargeTax != 0) {
        text += QStringLiteral(" The recipients of the reverse-charge bills pay their tax, %1, to the government "
                               "themselves; neither this report nor the register counts it.")
                    .arg(money(reverseChargeTax));
    }
    return text;
}
