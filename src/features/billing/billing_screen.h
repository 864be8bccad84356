#pragma once

#include "core/billing/bill_models.h"

#include <QWidget>

#include <qcorotask.h>

#include <optional>

// How the billing page opens: a new tab after the open ones, only the open tabs, or one bill
// to edit.
struct BillingScreenOptions {
    std::optional<Bill> editingBill{};
    bool startNewTab = true;
};

// The page where bills are entered. Bill entry itself arrives here later; for now the page
// says so, so that every way in ("New bill", "Open", "Edit") already leads to it.
class BillingScreen : public QWidget {
    Q_OBJECT
public:
    explicit BillingScreen(BillingScreenOptions options, QWidget *parent = nullptr);

    const BillingScreenOptions &options() const { return m_options; }

private:
    BillingScreenOptions m_options;
};

// Pushes the billing page in a store scope holding the caller's store controller; completes when
// the page has closed.
QCoro::Task<> openBillingScreen(const QWidget *context, BillingScreenOptions options = {});
