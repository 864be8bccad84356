#include "core/permissions/permission_module.h"

namespace {

const char *const wireNames[] = {
    "dashboard", "billing",      "quotations",       "products",         "categories", "barcodes",
    "customers", "expenses",     "purchases",        "accounts",         "reportsSales", "reportsFinancial",
    "reportsInventory", "reportsGst", "settings", "team",
};
static_assert(std::size(wireNames) == allPermissionModules.size());

} // namespace

QString wireName(PermissionModule module)
{
    return QString::fromLatin1(wireNames[static_cast<int>(module)]);
}

std::optional<PermissionModule> permissionModuleFromWire(const QString &name)
{
    for (const PermissionModule module : allPermissionModules) {
        if (name == QLatin1String(wireNames[static_cast<int>(module)]))
            return module;
    }
    return std::nullopt;
}
