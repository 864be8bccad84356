#pragma once

#include "core/accounts/account_controller.h"
#include "core/api/idempotency_key.h"

#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

#include <optional>

class AlertLabel;
class AppTextField;
class BusyButton;
class QComboBox;
class QLabel;
class QStackedLayout;
class SpokenStatus;
class StoreSession;
class SubmitGuard;
class TransactionListView;

// Moves money between any two accounts and lists the recent transfers. Its own controller loads
// every account and movement each time the screen is shown and after a refused transfer; a choice
// whose account has gone takes the default again (From the first account, To the second, never
// the other's), a choice still listed is kept.
class TransferFundScreen : public QWidget {
    Q_OBJECT
public:
    explicit TransferFundScreen(const StoreSession &session, QWidget *parent = nullptr);

    AccountController *controller() const { return m_controller; }
    std::optional<QString> fromAccountId() const { return m_fromAccountId; }
    std::optional<QString> toAccountId() const { return m_toAccountId; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool canManage() const;
    void settleChoices();
    void refresh();
    void fillChoices(QComboBox *box, const std::optional<QString> &selected);
    void submit();
    QCoro::Task<> send();

    const StoreSession &m_session;
    QPointer<AccountController> m_controller;
    AppTextField *m_amount;
    AppTextField *m_note;
    std::optional<QString> m_fromAccountId;
    std::optional<QString> m_toAccountId;
    std::optional<QString> m_successText;
    IdempotencyKey m_transferKey; // every try of one transfer, until it is made
    // The refusal of the last transfer, kept through the reload that follows it.
    std::optional<QString> m_refusal;

    QStackedLayout *m_pages;
    QWidget *m_progressPage;
    QWidget *m_content;
    QWidget *m_form;
    QLabel *m_needTwo;
    QComboBox *m_from;
    QComboBox *m_to;
    AlertLabel *m_sameAccount;
    AlertLabel *m_error;
    SpokenStatus *m_success;
    QLabel *m_viewOnly;
    BusyButton *m_transfer;
    SubmitGuard *m_guard;
    QLabel *m_noTransfers;
    QWidget *m_transfersCard;
    TransactionListView *m_transfers;
};
