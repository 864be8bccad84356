#pragma once

#include "core/customers/customer_models.h"
#include "features/shared/party_picker_field.h"

class StoreSession;

// The customer chooser of the sales forms and the payments-in dialog.
class CustomerPickerField : public PartyPickerField {
    Q_OBJECT
public:
    CustomerPickerField(const StoreSession &session, QString label, OnChanged onChanged, QWidget *parent = nullptr);
};
