#pragma once

#include "core/permissions/permission_module.h"
#include "features/party_payments/party_payment_dialog.h"

#include <QWidget>

#include <qcorotask.h>

class ListScreenHeader;
class PartyPaymentListController;
class PaymentAccountChoices;
class QLabel;
class QVBoxLayout;
class StoreSession;

// A list of payments received or made outside any one bill, with the dialog that records a new
// one for members who may manage the screen's module. It finds the signed-in session the first
// time it is shown, then loads the payments and, once, the money accounts of its dialog. The
// payments-in and payments-out screens differ only in the words and settings below.
class PartyPaymentsScreen : public QWidget {
    Q_OBJECT
public:
    struct Wording {
        QString basePath;       // "/payments-in"
        PermissionModule module; // whose manage rights allow recording
        QString title;          // "Payment-In"
        QString addLabel;       // "New payment-in"
        QString emptyIcon;
        QString emptyMessage;
        QString noNoteSubtitle; // "Payment received"
        PartyPaymentDialog::Direction direction;
        PartyPaymentDialog::Wording dialog;
    };

    // None until the screen has been shown once.
    PartyPaymentListController *controller() const { return m_controller; }
    PaymentAccountChoices *accounts() const { return m_accounts; }

protected:
    PartyPaymentsScreen(const StoreSession &session, Wording wording, QWidget *parent);

    void showEvent(QShowEvent *event) override;

private:
    void initialize();
    void refresh();
    QCoro::Task<> showRecordDialog();

    const StoreSession &m_session;
    Wording m_wording;
    PartyPaymentListController *m_controller = nullptr;
    PaymentAccountChoices *m_accounts = nullptr;
    QWidget *m_pending = nullptr;
    ListScreenHeader *m_header = nullptr;
    QLabel *m_error = nullptr;
    QWidget *m_rows = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_empty = nullptr;
};
