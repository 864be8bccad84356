#pragma once

#include "core/billing/bill_models.h"

#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

#include <optional>

class BillingController;
class BillingFormBody;
class QStackedWidget;
class TitledPage;

// How the billing page opens: a new tab after the open ones, only the open tabs, or one bill
// to edit.
struct BillingScreenOptions {
    std::optional<Bill> editingBill{};
    bool startNewTab = true;
};

// The page where bills are entered. Editing: one bill's form, "Edit bill", closed with the
// updated bill once saved. Creating: "Create Bill" with the form of the first open billing tab
// (or of a new tab, written to the tab index as its only entry), so the draft comes back next
// time; completing the bill takes the tab out of the index and closes the page.
class BillingScreen : public QWidget {
    Q_OBJECT
public:
    explicit BillingScreen(BillingScreenOptions options, QWidget *parent = nullptr);
    ~BillingScreen() override;

    const BillingScreenOptions &options() const { return m_options; }
    BillingController *controller() const { return m_controller; }
    BillingFormBody *form() const;
    TitledPage *page() const { return m_page; }
    bool isShowingSpinner() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void start();
    void refresh();
    void closeCompletedTab();

    BillingScreenOptions m_options;
    QString m_tabId;
    BillingController *m_controller = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_spinner = nullptr;
    TitledPage *m_page = nullptr;
    QPointer<BillingFormBody> m_form;
};

// Pushes the billing page in a store scope holding the caller's store controller; completes when
// the page has closed, with the updated bill when an edit was saved and none otherwise.
QCoro::Task<std::optional<Bill>> openBillingScreen(const QWidget *context, BillingScreenOptions options = {});
