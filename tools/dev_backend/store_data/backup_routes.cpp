#include "dev_backend/store_data/backup_routes.h"

#include "dev_backend/dev_backend.h"
#include "dev_backend/server/route_call.h"
#include "dev_backend/server/route_table.h"

namespace devbackend {

namespace {

const RouteAccess backupAccess =
    RouteAccess::manage("settings", "You do not have permission to back up or restore this store");

// Line one names the format, line two describes the backup, the last line closes the file: a file
// cut short has no closing line.
const std::string fileMagic = "TESSALY-DEV-BACKUP 1";
const std::string fileEnd = "END";

std::string backupFile(const Json &header)
{
    return fileMagic + "\n" + header.dump() + "\n" + fileEnd + "\n";
}

// The header of a whole backup file; nothing for anything else.
std::optional<Json> backupHeader(const std::string &file)
{
    const std::size_t first = file.find('\n');
    const std::size_t second = first == std::string::npos ? first : file.find('\n', first + 1);
    if (second == std::string::npos || file.compare(0, first, fileMagic) != 0
        || file.substr(second + 1) != fileEnd + "\n")
        return std::nullopt;
    const Json header = Json::parse(file.substr(first + 1, second - first - 1), nullptr, false);
    if (!header.is_object() || !header.contains("storeId") || !header["storeId"].is_string()
        || !header.contains("backupId") || !header["backupId"].is_string())
        return std::nullopt;
    return header;
}

Json countsOf(const DemoStore::StoreSnapshot &snapshot)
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
    DemoStore::StoreSnapshot snapshot{call.organizationId(), call.organization(), call.catalog(),
                                      call.customers(),     call.suppliers(),    call.payments(),
                                      call.accounts(),      call.expenses(),     call.bills(),
                                      call.purchases(),     call.purchaseOrders(), call.challans(),
                                      call.purchaseReturns(), call.returns()};
    const std::string backupId = call.newId("bak_");
    const Json header{{"storeId", call.organizationId()}, {"takenAt", call.now()}, {"backupId", backupId},
                      {"counts", countsOf(snapshot)}};
    call.store().backups.emplace(backupId, std::move(snapshot));
    call.replyContent(200, backupFile(header), "application/octet-stream");
}

void restoreBackup(RouteCall &call)
{
    const auto upload = call.upload("file");
    if (!upload)
        return call.refuse(400, "Choose a backup file to restore.");
    const auto header = backupHeader(upload->content);
    const auto found = header ? call.store().backups.find((*header)["backupId"].get<std::string>())
                              : call.store().backups.end();
    if (found == call.store().backups.end())
        return call.refuse(422, "This is not a backup file.");
    if ((*header)["storeId"] != call.organizationId() || found->second.organizationId != call.organizationId())
        return call.refuse(422, "This backup belongs to another store.");

    // Every check passed: the store's data is replaced in one step, the snapshot kept for another
    // restore of the same file.
    const DemoStore::StoreSnapshot &snapshot = found->second;
    call.organization() = snapshot.organization;
    call.catalog() = snapshot.catalog;
    call.customers() = snapshot.customers;
    call.suppliers() = snapshot.suppliers;
    call.payments() = snapshot.payments;
    call.accounts() = snapshot.accounts;
    call.expenses() = snapshot.expenses;
    call.bills() = snapshot.bills;
    call.purchases() = snapshot.purchases;
    call.purchaseOrders() = snapshot.purchaseOrders;
    call.challans() = snapshot.challans;
    call.purchaseReturns() = snapshot.purchaseReturns;
    call.returns() = snapshot.returns;
    call.reply(200, Json{{"restoredCounts", countsOf(snapshot)}});
}

} // namespace

void registerBackupRoutes(RouteTable &routes)
{
    routes.get("/backup/export", backupAccess, exportBackup);
    routes.post("/backup/restore", backupAccess, restoreBackup);
}

} // namespace devbackend
