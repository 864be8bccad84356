#include "dev_backend/store_data/backup_routes.h"

#include "dev_backend/dev_backend.h"
#include "dev_backend/server/http_util.h"
#include "dev_backend/server/route_call.h"
#include "dev_backend/server/route_table.h"
#include "dev_backend/store_data/backup_cipher.h"
#include "dev_backend/store_data/store_snapshot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace devbackend {

namespace {

const RouteAccess backupAccess =
    RouteAccess::manage("settings", "You do not have permission to back up or restore this store");

// A line naming the format and the store, then the backup's JSON sealed with AES-256-GCM under
// that line: the content cannot be read without the back-end's key, and a file changed, cut or
// relabelled for another store does not open.
const std::string fileMagic = "TESSALY-DEV-BACKUP 3 ";

std::string backupFile(const std::string &storeId, const Json &content)
{
    const std::string header = fileMagic + storeId;
    return header + "\n" + BackupCipher::seal(content.dump(), header);
}

// Why a backup's data may not be restored, or empty. Every value the routes read as a given type
// is checked before anything changes; the typed books were checked as they were read.
std::string dataProblem(const StoreSnapshot &snapshot)
{
    const Json &organization = snapshot.organization;
    if (!organization.is_object() || !organization.value("name", Json()).is_string())
        return "The backup's store has no name.";
    for (const char *key : {"address", "phone", "email", "gstin", "logoUrl"}) {
        const Json value = organization.value(key, Json());
        if (!value.is_null() && !value.is_string())
            return std::string("The backup's store ") + key + " is not text.";
    }
    if (!organization.value("invoiceTheme", Json("")).is_string() || !organization.value("glsEnabled", Json(false)).is_boolean())
        return "The backup's invoice settings are not valid.";
    const Json &prefix = organization.value("invoicePrefix", Json());
    const Json &next = organization.value("nextInvoiceSequence", Json());
    if (!prefix.is_string() || !next.is_number_unsigned() || next.get<std::uint64_t>() < 1
        || next.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
        return "The backup's invoice numbering is not valid.";
    const std::string &text = prefix.get_ref<const std::string &>();
    if (documentNumber(text, next.get<long>()).size() > maxInvoiceNumberLength
        || !std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '/'; }))
        return "The backup's invoice numbering is not valid.";
    if (next.get<long>() <= snapshot.bills.lastBillSequence(text))
        return "The backup's next invoice number is not above the invoices it holds.";
    for (const BillStore::Document &document : snapshot.bills.documents) {
        const Json &record = document.record;
        if (!record.is_object() || !record.value("id", Json()).is_string() || !record.value("invoiceNumber", Json()).is_string()
            || !record.value("items", Json()).is_array() || !record.value("payments", Json::array()).is_array())
            return "A document in the backup is not valid.";
        for (const char *key : {"grandTotal", "paidAmount", "dueAmount"}) {
            const Json value = record.value(key, Json(0));
            if (!value.is_number() || !std::isfinite(value.get<double>()) || std::abs(value.get<double>()) > 1e13)
                return "A document in the backup has an amount that is not valid.";
        }
        for (const char *key : {"customerId", "customerName", "notes"}) {
            const Json value = record.value(key, Json());
            if (!value.is_null() && !value.is_string())
                return "A document in the backup is not valid.";
        }
    }
    return {};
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
    call.replyContent(200, backupFile(call.organizationId(), content), "application/octet-stream");
}

// Opens the uploaded file as a restore does; a check stops before anything changes and says
// when the backup was taken.
void openBackup(RouteCall &call, bool restore)
{
    const auto upload = call.upload("file");
    if (!upload)
        return call.refuse(400, "Choose a backup file to restore.");
    const std::string &file = upload->content;
    const std::size_t end = file.find('\n');
    if (end == std::string::npos || file.compare(0, fileMagic.size(), fileMagic) != 0)
        return call.refuse(422, "This is not a backup file.");
    const std::string header = file.substr(0, end);
    if (header.substr(fileMagic.size()) != call.organizationId())
        return call.refuse(422, "This backup belongs to another store.");
    const std::optional<std::string> opened = BackupCipher::open(file.substr(end + 1), header);
    if (!opened)
        return call.refuse(422, "This backup file was changed or damaged, or was not made by this server.");
    const Json content = Json::parse(*opened, nullptr, false);
    std::optional<StoreSnapshot> snapshot;
    if (content.is_object() && content.value("storeId", Json()) == call.organizationId()
        && content.value("nextId", Json()).is_number_unsigned() && content.contains("store")) {
        try {
            snapshot = StoreSnapshot::fromJson(content["store"]);
        } catch (const nlohmann::json::exception &) {
        }
    }
    if (!snapshot)
        return call.refuse(422, "This is not a backup file.");
    if (snapshot->organizationId != call.organizationId()
        || snapshot->organization.value("id", Json()) != call.organizationId())
        return call.refuse(422, "This backup belongs to another store.");
    if (const std::string problem = dataProblem(*snapshot); !problem.empty())
        return call.refuse(422, problem);

    if (!restore)
        return call.reply(200, Json{{"takenAt", content.value("takenAt", Json())}});

    // Every check passed: the store's data is replaced in one step.
    snapshot->applyTo(call);
    call.store().nextId = std::max(call.store().nextId, content["nextId"].get<long>());
    call.reply(200, Json{{"restoredCounts", countsOf(*snapshot)}});
}

void restoreBackup(RouteCall &call)
{
    openBackup(call, true);
}

void checkBackup(RouteCall &call)
{
    openBackup(call, false);
}

} // namespace

void registerBackupRoutes(RouteTable &routes)
{
    routes.get("/backup/export", backupAccess, exportBackup);
    routes.post("/backup/check", backupAccess, checkBackup);
    routes.post("/backup/restore", backupAccess, restoreBackup);
}

} // namespace devbackend
