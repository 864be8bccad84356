#include "features/purchase_returns/purchase_return_dialog.h"

#include "core/auth/auth_controller.h"
#include "core/common/ist_time.h"
#include "core/common/number_format.h"
#include "core/permissions/permission_map.h"
#include "core/returns/early_return.h"
#include "core/returns/returned_quantities.h"
#include "core/session/store_session.h"
#include "platform/ui/navigator.h"
#include "features/purchase_returns/purchase_returns_pages.h"

#include <memory>

namespace {

QList<ReturnableLine> returnableLines(const Purchase &purchase)
{
    QList<ReturnableLine> lines;
    for (const PurchaseItemView &item : purchase.items)
        lines.append({item.id, item.productName, item.quantity});
    return lines;
}

// What a debit note leaves beyond the purchase's due.
QString supplierCredit()
{
    return QStringLiteral("credit with the supplier");
}

// A supplier typed on the purchase, not saved, can hold no credit: with nothing due a debit note
// is refused outright; otherwise it may come off the due and no further.
ReturnDocumentMoney purchaseReturnMoney(const Purchase &purchase, QDate today)
{
    ReturnDocumentMoney money{.paid = purchase.paidAmount,
                              .due = purchase.dueAmount,
                              .noteRefused = QString(),
                              .noteLimit = QString(),
                              .taxNotice = QString(),
                              .returnRefused = EarlyReturn::refusal(QStringLiteral("purchase"),
                                                                    istDate(purchase.purchaseDate), today)
                                                   .value_or(QString())};
    if (purchase.supplierId)
        return money;
    if (shownMoneySign(purchase.dueAmount) <= 0)
        money.noteRefused = QStringLiteral("Credit with the supplier needs a saved supplier on the purchase.");
    else
        money.noteLimit = QStringLiteral("Up to ") + formatMoney(purchase.dueAmount) +
                          QStringLiteral(" (what this purchase still owes) can come off its due as a debit note; the "
                                         "supplier was typed, not saved, so nothing can be left as credit with them.");
    return money;
}

ReturnDialogTexts purchaseTexts(const Purchase &purchase)
{
    const bool hasReference = purchase.referenceNumber && !purchase.referenceNumber->isEmpty();
    return {.title = QStringLiteral("Return items — ") +
                     (hasReference ? *purchase.referenceNumber : purchase.supplierName),
            .heldWord = QStringLiteral("purchased"),
            .documentWord = QStringLiteral("purchase"),
            .submit = QStringLiteral("Record return"),
            .accountChoice = QStringLiteral("Refund from account"),
            .noteChoice = QStringLiteral("Issue debit note"),
            .noteMethod = QStringLiteral("DEBIT_NOTE"),
            .noteCredit = supplierCredit(),
            .pickAccount = QStringLiteral("Pick an account to refund from."),
            .earlierFailed = QStringLiteral("Failed to load purchase returns."),
            .sendFailed = QStringLiteral("Failed to record the return.")};
}

} // namespace

PurchaseReturnDialog::PurchaseReturnDialog(Purchase purchase, QList<Account> accounts, bool accountsFailed,
                                           AuthController &auth, PurchaseReturnRepository repository, bool canManage,
                                           QDate today, Recorded onRecorded, QWidget *parent)
    : ReturnDialog(purchaseTexts(purchase), returnableLines(purchase), std::move(accounts), accountsFailed,
                   purchaseReturnMoney(purchase, today), canManage, auth, parent)
    , m_purchaseId(purchase.id)
    , m_repository(std::move(repository))
    , m_onRecorded(std::move(onRecorded))
{
    setObjectName(QStringLiteral("purchaseReturnDialog"));
    startLoadingEarlierReturns();
}

QCoro::Task<QHash<QString, double>> PurchaseReturnDialog::loadReturnedBefore()
{
    const QString purchaseId = m_purchaseId;
    const PurchaseReturnRepository repository = m_repository;
    const auto listReturns = [repository](QString token) { return repository.listAll(token); };
    const QList<PurchaseReturnResult> returns = co_await auth().authorizedRequest(listReturns);
    co_return returnedQuantities(returns, purchaseId, &PurchaseReturnResult::purchaseId,
                                 &PurchaseReturnItemResult::purchaseItemId);
}

QCoro::Task<> PurchaseReturnDialog::record(ReturnChoice choice)
{
    QPointer<PurchaseReturnDialog> guard(this);
    CreatePurchaseReturnInput input{m_purchaseId, choice.reason, choice.refundMethod, choice.accountId, {}};
    for (const auto &[lineId, quantity] : choice.lines)
        input.items.append({lineId, quantity});
    const PurchaseReturnRepository repository = m_repository;
    const QString key = m_recordKey.forAttempt();
    const auto createReturn = [repository, input, key](QString token) { return repository.create(token, input, key); };
    const PurchaseReturnResult result = co_await auth().authorizedRequest(createReturn);
    if (guard && m_onRecorded)
        m_onRecorded(result);
}

QCoro::Task<std::optional<PurchaseReturnResult>> showPurchaseReturnDialog(const QWidget *context,
                                                                          const StoreSession &session, Purchase purchase,
                                                                          QList<Account> accounts, bool accountsFailed)
{
    AuthController &auth = session.auth();
    const bool canManage = session.permissions().canManage(PermissionModule::Purchases);
    // The dialog is gone by the time the route completes: keep what it recorded here.
    auto recorded = std::make_shared<std::optional<PurchaseReturnResult>>();
    const PurchaseReturnDialog::Recorded keep = [recorded](const PurchaseReturnResult &result) { *recorded = result; };
    auto *dialog = new PurchaseReturnDialog(std::move(purchase), std::move(accounts), accountsFailed, auth,
                                            session.repository<PurchaseReturnRepository>(), canManage,
                                            todayIst(session.clock()), keep);
    const DialogOptions dialogOptions;
    co_await showAppDialog(context, dialog, dialogOptions);
    co_return *recorded;
}

QString purchaseReturnMessage(const PurchaseReturnResult &result)
{
    const QString amount = formatMoney(result.totalRefundAmount);
    if (result.debitNote) {
        const QString note = QStringLiteral("Debit note ") + result.debitNote->debitNoteNumber;
        return noteSettlementText(note, result.totalRefundAmount, result.dueReduction, QStringLiteral("purchase"),
                                  supplierCredit())
            .value_or(note + QStringLiteral(" issued for ") + amount + QStringLiteral("."));
    }
    const QString refunded = formatMoney(result.moneyRefunded()) + QStringLiteral(" from the account.");
    // Refunded, the return is still its debit note, named by its number as everywhere else.
    QString text = result.debitNoteNumber
                       ? QStringLiteral("Debit note ") + *result.debitNoteNumber + QStringLiteral(": refunded ") + refunded
                       : QStringLiteral("Refunded ") + refunded;
    if (shownMoneySign(result.dueReduction) > 0)
        text += QStringLiteral(" ") + formatMoney(result.dueReduction) + QStringLiteral(" came off the purchase's due.");
    return text;
}

#include "moc_purchase_return_dialog.cpp"
