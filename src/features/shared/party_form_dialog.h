#pragma once

#include "core/parties/party_models.h"

#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

#include <optional>

class AppTextField;
class BusyButton;
class PartyController;
class QLabel;
class QPushButton;
class SubmitGuard;

// The add and edit dialog of the customers and suppliers screens, worded after its noun
// ("customer", "supplier"). "Save" runs the controller's change; the dialog
// closes itself on success, and on failure stays open with the controller's error under its
// fields. While the change runs, "Save" and "Cancel" are disabled and the dialog cannot be
// dismissed.
class PartyFormDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kContentWidth = 420;

    PartyFormDialog(PartyController &controller, QString noun, std::optional<Party> editing, QWidget *parent = nullptr);

    void submit();

private:
    QCoro::Task<> save();
    PartyInput input() const;

    QPointer<PartyController> m_controller;
    std::optional<Party> m_editing;
    AppTextField *m_name;
    AppTextField *m_phone;
    AppTextField *m_email;
    AppTextField *m_address;
    AppTextField *m_gstin;
    QLabel *m_error;
    QPushButton *m_cancel;
    BusyButton *m_save;
    SubmitGuard *m_guard;
};

// Opens the dialog over context: adding a party, or editing one when editing is given.
// Completes when it closes.
QCoro::Task<> showPartyFormDialog(const QWidget *context, PartyController &controller, QString noun,
                                  std::optional<Party> editing);
