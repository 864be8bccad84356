#include "dev_backend/store_data/backup_routes.h"

#include "dev_backend/dev_backend.h"
#include "dev_backend/server/http_util.h"
#include "dev_backend/server/route_call.h"
#include "dev_backend/server/route_table.h"
#include "dev_backend/store_data/store_snapshot.h"

#include <algorithm>

namespace devbackend {

namespace {

const RouteAccess backupAccess =
    RouteAccess::manage("settings", "You do not have permission to back up or restore this store");

// Three lines: the format, the backup as one line of JSON, and the SHA-256 of that line, so a
// file cut short or changed by hand is told apart from a whole one.
const std::string fileMagic = "TESSALY-DEV-BACKUP 2";
const std::string digestTag = "sha256 ";

std::string backupFile(const Json &content)
{
    const std::string body = content.dump();
    return fileMagic + "\n" + body + "\n" + digestTag + sha256Hex(body) + "\n";
}

// The content of a whole, unchanged backup file; nothing for anything else.
std::optional<Json> backupContent(const std::string &file)
{
    const std::size_t first = file.find('\n');
    const std::size_t second = first == std::string::npos ? first : file.find('\n', first + 1);
    if (second == std::string::npos || file.compare(0, first, fileMagic) != 0)
        return std::nullopt;
    const std::string body = file.substr(first + 1, second - first - 1);
    if (file.substr(second + 1) != digestTag + sha256Hex(body) + "\n")
        return std::nullopt;
    Json content = Json::parse(body, nullptr, false);
    if (!content.is_object() || !content.contains("storeId") || !content["storeId"].is_string()
        || !content.contains("nextId") || !content["nextId"].is_number_integer() || !content.contains("store"))
        return std::nullopt;
    return content;
}

Json countsOf(const StoreSnapshot &snapshot)
{
    return Json{
        {"products", snapshot.catalog.products.size()},
        {"categories", snapshot.catalog.categories.size()},
        {"units", snapshot.catalog.units.size()},
        {"customers", snapshot.customers.customers.size()},
        {"suppliers", snapshot.suppliers.suppliers.size()},
        {"documents", snapshot.bills.documents.size()},
        {"purchases", snapshot.purchases.purchases.size()},
        {"purchaseOrders", snapshot.purchaseOrders.orders.size()},
        {"challans", snapshot.challans.challans.size()},
        {"saleReturns", snapshot.returns.returns.size()},
        {"purchaseReturns", snapshot.purchaseReturns.returns.size()},
        {"payments", snapshot.payments.payments.size()},
        {"accounts", snapshot.accounts.accounts.size()},
        {"expenses", snapshot.expenses.expenses.size()},
    };
}

void exportBackup(RouteCall &call)
{
    const StoreSnapshot snapshot = StoreSnapshot::of(call);
    // The id counter goes along, so records made after a restore in a fresh process never take
    // an id the restored books hold.
    const Json content{{"storeId", call.organizationId()},
                       {"takenAt", call.now()},
                       {"nextId", call.store().nextId},
                       {"store", snapshot.toJson()}};
    call.replyContent(200, backupFile(content), "application/octet-stream");
}

void restoreBackup(RouteCall &call)
{
    const auto upload = call.upload("file");
    if (!upload)
        return call.refuse(400, "Choose a backup file to restore.");
    const std::optional<Json> content = backupContent(upload->content);
    std::optional<StoreSnapshot> snapshot;
    if (content) {
        try {
            snapshot = StoreSnapshot::fromJson((*content)["store"]);
        } catch (const nlohmann::json::exception &) {
        }
    }
    if (!snapshot || !snapshot->organization.is_object())
        return call.refuse(422, "This is not a backup file.");
    if ((*content)["storeId"] != call.organizationId() || snapshot->organizationId != call.organizationId()
        || snapshot->organization.value("id", Json()) != call.organizationId())
        return call.refuse(422, "This backup belongs to another store.");

    // Every check passed: the store's data is replaced in one step.
    snapshot->applyTo(call);
    call.store().nextId = std::max(call.store().nextId, (*content)["nextId"].get<long>());
    call.reply(200, Json{{"restoredCounts", countsOf(*snapshot)}});
}

} // namespace

void registerBackupRoutes(RouteTable &routes)
{
    routes.get("/backup/export", backupAccess, exportBackup);
    routes.post("/backup/restore", backupAccess, restoreBackup);
}

} // namespace devbackend
