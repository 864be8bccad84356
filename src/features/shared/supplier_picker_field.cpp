#include "features/shared/supplier_picker_field.h"

#include "core/permissions/permission_map.h"
#include "core/session/store_session.h"
#include "core/suppliers/supplier_repository.h"

SupplierPickerField::SupplierPickerField(const StoreSession &session, QString label, OnChanged onChanged,
                                         OnQueryChanged onQueryChanged, QWidget *parent)
    : PartyPickerField(session.auth(), session.repository<SupplierRepository>(),
                       {.view = session.permissions().canView(PermissionModule::Purchases),
                        .create = session.permissions().canManage(PermissionModule::Purchases),
                        .module = QStringLiteral("Purchases")},
                       QStringLiteral("supplier"), std::move(label), std::move(onChanged), std::move(onQueryChanged),
                       session.clock(), parent)
{
}

#include "moc_supplier_picker_field.cpp"
