#include "features/shared/customer_picker_field.h"

#include "core/api/resilient_client_io.h"
#include "core/customers/customer_repository.h"

CustomerPickerField::CustomerPickerField(AuthController &auth, QString label, OnChanged onChanged, Clock &clock,
                                         QString baseUrl, QWidget *parent)
    : PartyPickerField(auth, CustomerRepository(ApiClient(createResilientClient(), std::move(baseUrl))),
                       QStringLiteral("customer"), std::move(label), std::move(onChanged), {}, clock, parent)
{
}

#include "moc_customer_picker_field.cpp"
