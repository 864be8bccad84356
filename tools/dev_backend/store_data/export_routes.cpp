#include "dev_backend/store_data/export_routes.h"

#include "dev_backend/dev_backend.h"
#include "dev_backend/reports/business_records.h"
#include "dev_backend/reports/report_days.h"
#include "dev_backend/reports/report_sheet.h"
#include "dev_backend/server/route_call.h"
#include "dev_backend/server/route_table.h"

#include <chrono>
#include <cmath>

namespace devbackend {

namespace {

const RouteAccess exportAccess =
    RouteAccess::of("settings").exporting("You do not have permission to export this store's data");

// A dataset as its JSON table: headers, then rows of cells of any JSON kind, null when empty.
struct ExportTable {
    std::vector<std::string> headers;
    Json rows = Json::array();
};

Json textOrNull(const std::optional<std::string> &text)
{
    return text && !text->empty() ? Json(*text) : Json(nullptr);
}

// Rupees always carry a fraction (100.0), so a reader tells money from counts.
Json rupees(double amount)
{
    return Json(static_cast<double>(std::llround(amount * 100)) / 100);
}

// Whole quantities go out as integers, others as decimals.
Json quantity(double value)
{
    if (std::isfinite(value) && value == std::floor(value))
        return Json(static_cast<long long>(value));
    return Json(value);
}

ExportTable productsTable(RouteCall &call)
{
    const CatalogStore &catalog = call.catalog();
    ExportTable table{{"Name", "SKU", "HSN/SAC", "Category", "Unit", "Purchase price (₹)", "Selling price (₹)",
                       "Stock", "Low stock at", "Active"}};
    for (const auto &product : catalog.products) {
        const CatalogStore::Category *category = product.categoryId ? catalog.category(*product.categoryId) : nullptr;
        const CatalogStore::Unit *unit = product.unitId ? catalog.unit(*product.unitId) : nullptr;
        table.rows.push_back(Json::array({
            product.name,
            textOrNull(product.sku),
            textOrNull(product.hsnSacCode),
            category ? Json(category->name) : Json(nullptr),
            unit ? Json(unit->name) : Json(nullptr),
            rupees(product.purchasePrice),
            rupees(product.sellingPrice),
            quantity(product.stockQty),
            product.lowStockThreshold ? quantity(*product.lowStockThreshold) : Json(nullptr),
            product.isActive,
        }));
    }
    return table;
}

ExportTable customersTable(RouteCall &call)
{
    ExportTable table{{"Name", "Phone", "Email", "GSTIN", "Address"}};
    for (const auto &customer : call.customers().customers)
        table.rows.push_back(Json::array({customer.name, textOrNull(customer.phone), textOrNull(customer.email),
                                          textOrNull(customer.gstin), textOrNull(customer.address)}));
    return table;
}

// From the start of the India day 29 days before today up to now.
std::pair<LedgerInstant, LedgerInstant> trailingThirtyDays(RouteCall &call)
{
    using namespace std::chrono;
    constexpr minutes istOffset{330};
    const LedgerInstant now = call.backend().now();
    const sys_days today = istDayOf(now);
    return {LedgerInstant(today - days(29)) - istOffset, now};
}

Json memberOrNull(const Json &record, const char *key)
{
    const auto it = record.find(key);
    return it != record.end() && !(it->is_string() && it->get<std::string>().empty()) ? *it : Json(nullptr);
}

ExportTable billsTable(RouteCall &call)
{
    const auto [from, to] = trailingThirtyDays(call);
    ExportTable table{{"Invoice number", "Date", "Customer", "Items", "Payment status", "Grand total (₹)",
                       "Due (₹)"}};
    for (const Dated<Json> &bill : billsOfPeriod(call.bills(), from, to)) {
        const Json &record = *bill.record;
        const auto items = record.find("items");
        table.rows.push_back(Json::array({
            memberOrNull(record, "invoiceNumber"),
            istDateText(bill.at),
            memberOrNull(record, "customerName"),
            items != record.end() && items->is_array() ? items->size() : 0,
            memberOrNull(record, "paymentStatus"),
            reportRupees(recordPaise(record, "grandTotal")),
            reportRupees(recordPaise(record, "dueAmount")),
        }));
    }
    return table;
}

ExportTable expensesTable(RouteCall &call)
{
    const auto [from, to] = trailingThirtyDays(call);
    const ExpenseBook &expenses = call.expenses();
    ExportTable table{{"Date", "Category", "Note", "Amount (₹)"}};
    for (const Dated<ExpenseBook::Expense> &expense : expensesOfPeriod(expenses, from, to))
        table.rows.push_back(Json::array({istDateText(expense.at), expenses.categoryNameOf(*expense.record),
                                          textOrNull(expense.record->note), rupees(expense.record->amount)}));
    return table;
}

// The file renderings write each cell as the table holds it: money with two decimals.
ReportSheet sheetOf(const ExportTable &table)
{
    ReportSheet sheet;
    sheet.headers = table.headers;
    for (const Json &row : table.rows) {
        std::vector<ReportSheet::Cell> cells;
        for (const Json &cell : row) {
            if (cell.is_null())
                cells.push_back(ReportSheet::text(""));
            else if (cell.is_boolean())
                cells.push_back(ReportSheet::text(cell.get<bool>() ? "Yes" : "No"));
            else if (cell.is_number_integer())
                cells.push_back(ReportSheet::number(cell.get<double>()));
            else if (cell.is_number())
                cells.push_back(ReportSheet::money(std::llround(cell.get<double>() * 100)));
            else
                cells.push_back(ReportSheet::text(cell.get<std::string>()));
        }
        sheet.rows.push_back(std::move(cells));
    }
    return sheet;
}

void exportDataset(RouteCall &call)
{
    const std::string dataset = call.pathPart();
    ExportTable (*build)(RouteCall &) = nullptr;
    if (dataset == "products")
        build = productsTable;
    else if (dataset == "customers")
        build = customersTable;
    else if (dataset == "bills")
        build = billsTable;
    else if (dataset == "expenses")
        build = expensesTable;
    if (!build) {
        call.refuse(404, "Unknown export " + dataset);
        return;
    }
    const std::string format = call.query("format").value_or("");
    if (format != "csv" && format != "xlsx" && format != "json") {
        call.refuse(400, "format must be csv, xlsx or json.");
        return;
    }
    const ExportTable table = build(call);
    if (format == "json")
        call.reply(200, Json{{"headers", table.headers}, {"rows", table.rows}});
    else if (format == "csv")
        call.replyContent(200, sheetOf(table).csv(), "text/csv; charset=utf-8");
    else
        call.replyContent(200, sheetOf(table).xlsx(),
                          "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
}

} // namespace

void registerExportRoutes(RouteTable &routes)
{
    routes.get(R"(/export/([^/]+))", exportAccess, exportDataset);
}

} // namespace devbackend
