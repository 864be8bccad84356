#include "features/shared/supplier_picker_field.h"

#include "core/api/resilient_client_io.h"
#include "core/suppliers/supplier_repository.h"

SupplierPickerField::SupplierPickerField(AuthController &auth, QString label, OnChanged onChanged,
                                         OnQueryChanged onQueryChanged, Clock &clock, QString baseUrl,
                                         QWidget *parent)
    : PartyPickerField(auth, SupplierRepository(ApiClient(createResilientClient(), std::move(baseUrl))),
                       QStringLiteral("supplier"), std::move(label), std::move(onChanged),
                       std::move(onQueryChanged), clock, parent)
{
}

#include "moc_supplier_picker_field.cpp"
