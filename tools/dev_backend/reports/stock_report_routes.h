#pragma once

namespace devbackend {

class RouteTable;

// The four stock reports, each with its CSV and Excel exports; they need view rights on
// inventory reports.
// - /reports/stock-summary: every product's stock now, valued at its purchase and selling price
//   (a stock below zero is worth nothing), with its low and negative stock flags, and the totals
//   of value and counts; no total of quantities, which are in units that do not add up.
// - /reports/item-category-wise: the same items, and one row per category over its items
//   ("Uncategorized" for products without one); a category's quantity is null where its products
//   are counted in more than one unit.
// - /reports/stock-detail: the stock movements of the period oldest first, of the product named
//   by productId or of all; in is the sum of the positive changes, out of the negative ones.
// - /reports/sale-purchase-by-category-item: per product, the quantity and taxable value sold on
//   the period's bills and bought on its purchases, each net of the returns recorded in the period
//   (as the profit and loss nets revenue), and the same summed by category, a category's
//   quantities null where its products are counted in more than one unit.
void registerStockReportRoutes(RouteTable &routes);

} // namespace devbackend
