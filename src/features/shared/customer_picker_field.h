#pragma once

#include "core/customers/customer_models.h"
#include "features/shared/party_picker_field.h"

#include "build_settings.h"

// The customer chooser of the sales forms and the payments-in dialog.
class CustomerPickerField : public PartyPickerField {
    Q_OBJECT
public:
    CustomerPickerField(AuthController &auth, QString label, OnChanged onChanged, Clock &clock,
                        QString baseUrl = BuildSettings::apiBaseUrl(), QWidget *parent = nullptr);
};
