#pragma once

#include "core/suppliers/supplier_models.h"
#include "features/shared/party_picker_field.h"

class StoreSession;

// The supplier chooser of the payments-out dialog and the purchase forms. Every edit the user
// makes to the search text reaches onQueryChanged, which the forms keep as a free party name
// when no supplier is picked.
class SupplierPickerField : public PartyPickerField {
    Q_OBJECT
public:
    SupplierPickerField(const StoreSession &session, QString label, OnChanged onChanged,
                        OnQueryChanged onQueryChanged, QWidget *parent = nullptr);
};
