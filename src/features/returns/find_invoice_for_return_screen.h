#pragma once

#include "core/accounts/account_models.h"
#include "core/billing/bill_models.h"
#include "core/common/request_generation.h"

#include <QList>
#include <QWidget>

#include <qcorotask.h>

#include <optional>

class AlertLabel;
class Debouncer;
class DocumentCardDelegate;
class PaymentAccountChoices;
class QLabel;
class QLineEdit;
class QListView;
class DocumentCardModel;
class SpokenStatus;
class StoreSession;

// The page on which a return starts: bills searched by number, customer or date (350 ms after
// the last keystroke; all bills at once on opening), and a tap on one opens the return dialog
// for it. Only the latest search counts. Built when first shown, below the store scopes and the
// billing services.
class FindInvoiceForReturnScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDebounceMs = 350;

    explicit FindInvoiceForReturnScreen(const StoreSession &session, QWidget *parent = nullptr);

    const QList<Bill> &results() const { return m_results; }
    bool isSearching() const { return m_searching; }
    std::optional<QString> errorText() const { return m_error; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void initialize();
    QCoro::Task<> search(QString text);
    QCoro::Task<> openReturn(int row);
    void refresh();
    // What a typed search found, heard as it shows: the count (with the invoice Enter opens, when
    // it is the only one), or that nothing matched.
    void sayFound();

    const StoreSession &m_session;
    bool m_initialized = false;
    QString m_pendingQuery;
    RequestGeneration m_searches;
    QList<Bill> m_results;
    PaymentAccountChoices *m_accounts = nullptr;
    bool m_searching = false;
    // Enter came before the results: open them when they are one invoice.
    bool m_openSingleMatch = false;
    std::optional<QString> m_error;

    Debouncer *m_debounce = nullptr;
    QLineEdit *m_search = nullptr;
    QWidget *m_spinner = nullptr;
    AlertLabel *m_errorLabel = nullptr;
    SpokenStatus *m_found = nullptr;
    DocumentCardModel *m_model = nullptr;
    DocumentCardDelegate *m_delegate = nullptr;
    QListView *m_list = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_empty = nullptr;
    SpokenStatus *m_emptyTitle = nullptr;
};
