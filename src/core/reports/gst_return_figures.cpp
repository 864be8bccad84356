/*
 * Reads a return's tax heads and its input tax credit from the reply, copying the figures as they
 * come without adding or checking them.
 */
#include "core/reports/gst_return_figures.h"

GstReturnHeads GstReturnHeads::fromJson(const Json &json)
{
    GstReturnHeads heads;
    heads.igst = GstHeadSummary::fromJson(jsonObject(json, "igst"));
    heads.cgst = GstHeadSummary::fromJson(jsonObject(json, "cgst"));
    heads.sgst = GstHeadSummary::fromJson(jsonObject(json, "sgst"));
    heads.cess = GstHeadSummary::fromJson(jsonObject(json, "cess"));
    // Left unset when the reply has no total, so a reader can tell that from a total of zero.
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

QString GstReturnItc::label()
{
    return QStringLiteral("Eligible ITC");
}
