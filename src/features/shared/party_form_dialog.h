#pragma once

#include "core/api/idempotency_key.h"
#include "core/parties/party_models.h"

#include "ui/widgets/form_dialog.h"

#include <QPointer>

#include <qcorotask.h>

#include <optional>

class AppTextField;
class PartyController;

// The add and edit dialog of the customers and suppliers screens, worded after its noun
// ("customer", "supplier"). "Save" runs the controller's change; the dialog
// closes itself on success, and on failure stays open with the controller's error under its
// fields. While the change runs, "Save" and "Cancel" are disabled and the dialog cannot be
// dismissed.
class PartyFormDialog : public FormDialog {
    Q_OBJECT
public:
    PartyFormDialog(PartyController &controller, QString noun, std::optional<Party> editing, QWidget *parent = nullptr);

protected:
    QCoro::Task<bool> save() override;

private:
    PartyInput input() const;
    // The fields as party holds them.
    void fill(const Party *party);

    QPointer<PartyController> m_controller;
    // "customer" or "supplier", as the title and the saved message word it.
    QString m_noun;
    std::optional<Party> m_editing;
    IdempotencyKey m_createKey; // every try of this dialog is one party
    AppTextField *m_name;
    AppTextField *m_phone;
    AppTextField *m_email;
    AppTextField *m_address;
    AppTextField *m_gstin;
};

// Opens the dialog over context: adding a party, or editing one when editing is given.
// Completes when it closes.
QCoro::Task<> showPartyFormDialog(const QWidget *context, PartyController &controller, QString noun,
                                  std::optional<Party> editing);
