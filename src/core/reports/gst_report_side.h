#pragma once

#include "core/api/json.h"
#include "core/reports/gst_rate_breakdown.h"

#include <QList>

#include <optional>
#include <string_view>

// One side of the GST report: the sales (GstSalesInvoiceRow under "invoices", "…Collected"
// totals and a cess total) or the purchases (GstPurchaseRow under "entries", "…Paid" totals,
// no cess key). Totals nothing shows are still required.
template <typename Row>
struct GstReportSide {
    // The keys that differ between the two sides.
    struct Keys {
        std::string_view rows;
        std::string_view cgst;
        std::string_view sgst;
        std::string_view igst;
        std::string_view gst;
        std::string_view cess; // empty: the side has no cess total
    };

    QList<Row> rows;
    double totalTaxableAmount = 0;
    double totalCgst = 0;
    double totalSgst = 0;
    double totalIgst = 0;
    double totalGst = 0;
    std::optional<double> totalCess; // the sales side's only
    QList<GstRateBreakdown> byRate;

    static GstReportSide fromJson(const Json &json, const Keys &keys)
    {
        GstReportSide side;
        side.rows = listOf<Row>(jsonArray(json, keys.rows));
        side.totalTaxableAmount = jsonDouble(json, "totalTaxableAmount");
        side.totalCgst = jsonDouble(json, keys.cgst);
        side.totalSgst = jsonDouble(json, keys.sgst);
        side.totalIgst = jsonDouble(json, keys.igst);
        side.totalGst = jsonDouble(json, keys.gst);
        if (!keys.cess.empty())
            side.totalCess = jsonDouble(json, keys.cess);
        side.byRate = listOf<GstRateBreakdown>(jsonArray(json, "byRate"));
        return side;
    }
};
