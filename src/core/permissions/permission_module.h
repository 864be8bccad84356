#pragma once

#include <QString>

#include <array>
#include <optional>

// The modules of the system that a member's rights are given for, in their fixed order.
enum class PermissionModule {
    Dashboard,
    Billing,
    Quotations,
    Products,
    Categories,
    Barcodes,
    Customers,
    Expenses,
    Purchases,
    Accounts,
    ReportsSales,
    ReportsFinancial,
    ReportsInventory,
    ReportsGst,
    Settings,
    Team,
};

inline constexpr std::array<PermissionModule, 16> allPermissionModules{
    PermissionModule::Dashboard,        PermissionModule::Billing,         PermissionModule::Quotations,
    PermissionModule::Products,         PermissionModule::Categories,      PermissionModule::Barcodes,
    PermissionModule::Customers,        PermissionModule::Expenses,        PermissionModule::Purchases,
    PermissionModule::Accounts,         PermissionModule::ReportsSales,    PermissionModule::ReportsFinancial,
    PermissionModule::ReportsInventory, PermissionModule::ReportsGst,      PermissionModule::Settings,
    PermissionModule::Team,
};

// The module's name on the wire, e.g. "reportsGst".
QString wireName(PermissionModule module);
// The module with exactly this wire name (case-sensitive), or none.
std::optional<PermissionModule> permissionModuleFromWire(const QString &name);
