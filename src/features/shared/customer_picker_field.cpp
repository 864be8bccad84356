#include "features/shared/customer_picker_field.h"

#include "core/customers/customer_repository.h"
#include "core/permissions/permission_map.h"
#include "core/session/store_session.h"

CustomerPickerField::CustomerPickerField(const StoreSession &session, QString label, OnChanged onChanged,
                                         QWidget *parent)
    : PartyPickerField(session.auth(), session.repository<CustomerRepository>(),
                       {.view = session.permissions().canView(PermissionModule::Customers),
                        .create = session.permissions().canManage(PermissionModule::Customers),
                        .module = QStringLiteral("Customers")},
                       QStringLiteral("customer"), std::move(label), std::move(onChanged), {}, session.clock(), parent)
{
}

#include "moc_customer_picker_field.cpp"
