#pragma once

#include "core/permissions/permission_module.h"
#include "features/party_payments/party_payment_dialog.h"

#include <QWidget>

#include <qcorotask.h>

class ListPage;
class PartyPaymentListController;
class PaymentAccountChoices;
class StoreSession;

// A list of payments received or made outside any one bill, with the dialog that records a new
// one for members who may manage the screen's module. The first time it is shown it loads the
// payments and, once, the money accounts of its dialog. The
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

    PartyPaymentListController *controller() const { return m_controller; }
    PaymentAccountChoices *accounts() const { return m_accounts; }

protected:
    PartyPaymentsScreen(const StoreSession &session, Wording wording, QWidget *parent);

private:
    void refresh();
    QCoro::Task<> showRecordDialog();

    const StoreSession &m_session;
    Wording m_wording;
    PartyPaymentListController *m_controller = nullptr;
    PaymentAccountChoices *m_accounts = nullptr;
    ListPage *m_page = nullptr;
};
