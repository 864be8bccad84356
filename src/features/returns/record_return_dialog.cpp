/*
 * Takes one sale return from a bill to the closing snack bar. showRecordReturnDialog wraps the
 * caller's success callback, builds the dialog and waits for its route to close. Meanwhile the
 * dialog supplies its base class with two overrides: one works out what was returned before, the
 * other sends the user's choice as a create request. The result comes back in a shared optional
 * that the wrapped callback fills, so an optional still empty after closing means there is nothing
 * to announce.
 */
#include "features/returns/record_return_dialog.h"

#include "core/auth/auth_controller.h"
#include "core/common/ist_time.h"
#include "core/common/number_format.h"
#include "core/permissions/permission_map.h"
#include "core/returns/credit_note_time_limit.h"
#include "core/returns/early_return.h"
#include "core/returns/returned_quantities.h"
#include "core/session/store_session.h"
#include "platform/ui/navigator.h"

#include <memory>

namespace {

// Keeps the bill's own order and carries each item's id along, so that a line can be matched to
// its bill item again.
QList<ReturnableLine> returnableLines(const Bill &bill)
{
    QList<ReturnableLine> lines;
    for (const BillItem &item : bill.items)
        lines.append({item.id, item.productName, item.quantity});
    return lines;
}

ReturnDialogTexts saleTexts(QString title)
{
    return {.title = std::move(title),
            .heldWord = QStringLiteral("billed"),
            .documentWord = QStringLiteral("bill"),
            .submit = QStringLiteral("Process return"),
            .accountChoice = QStringLiteral("Refund to account"),
            .noteChoice = QStringLiteral("Issue store credit"),
            .noteMethod = QStringLiteral("CREDIT_NOTE"),
            .noteCredit = QStringLiteral("store credit"),
            .pickAccount = QStringLiteral("Pick an account to refund to."),
            .earlierFailed = QStringLiteral("Failed to load sale returns."),
            .sendFailed = QStringLiteral("Failed to process the return.")};
}

} // namespace

// The base class is built before the members, so options.accountsFailed and the bill's fields are
// read before options is moved into m_options. An empty string means there is nothing to object
// to: a bill with a customer leaves noteRefused empty, and the tax notice and the refusal stay
// empty when their checks return no value. Both checks compare IST days, the bill's date being
// converted by istDate.
RecordReturnDialog::RecordReturnDialog(QList<Account> accounts, AuthController &auth, Bill bill,
                                       ReturnRepository repository, QString title, RecordReturnOptions options,
                                       bool canManage, QDate today, QWidget *parent)
    : ReturnDialog(saleTexts(std::move(title)), returnableLines(bill), std::move(accounts), options.accountsFailed,
                   {.paid = bill.paidAmount,
                    .due = bill.dueAmount,
                    .noteRefused =
                        bill.customerId ? QString() : QStringLiteral("Store credit needs a customer on the bill."),
                    .noteLimit = QString(),
                    .taxNotice = CreditNoteTimeLimit::notice(istDate(bill.billDate), today).value_or(QString()),
                    .returnRefused = EarlyReturn::refusal(QStringLiteral("bill"), istDate(bill.billDate), today)
                                         .value_or(QString())},
                   canManage, auth, parent)
    , m_billId(bill.id)
    , m_repository(std::move(repository))
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("recordReturnDialog"));
    // Called here and not left to the base constructor, where a virtual call could not yet reach
    // this class's loadReturnedBefore.
    startLoadingEarlierReturns();
}

QCoro::Task<QHash<QString, double>> RecordReturnDialog::loadReturnedBefore()
{
    // The id and the repository are copied into the coroutine's frame, so nothing is read from the
    // dialog after the await.
    const QString billId = m_billId;
    const ReturnRepository repository = m_repository;
    const auto listReturns = [repository](QString token) { return repository.listAll(token); };
    const QList<ReturnResult> returns = co_await auth().authorizedRequest(listReturns);
    // The listing is not requested for one bill, so billId goes along to pick out this bill's
    // returns; the two member pointers say where a return names its bill and where a returned item
    // names its bill line.
    co_return returnedQuantities(returns, billId, &ReturnResult::billId, &ReturnItemResult::billItemId);
}

QCoro::Task<> RecordReturnDialog::record(ReturnChoice choice)
{
    // The dialog may be destroyed while the request runs, so the guard is tested before m_options
    // is touched. A failed request leaves by exception and never reaches onSuccess.
    QPointer<RecordReturnDialog> guard(this);
    CreateReturnInput input{m_billId, choice.reason, choice.refundMethod, choice.accountId, {}};
    for (const auto &[lineId, quantity] : choice.lines)
        input.items.append({lineId, quantity});
    const ReturnRepository repository = m_repository;
    // The key is taken once, outside the lambda, so the same key goes out however often the lambda
    // is run with a token.
    const QString key = m_recordKey.forAttempt();
    const auto createReturn = [repository, input, key](QString token) { return repository.create(token, input, key); };
    const ReturnResult result = co_await auth().authorizedRequest(createReturn);
    if (guard && m_options.onSuccess)
        m_options.onSuccess(result);
}

QCoro::Task<> showRecordReturnDialog(const QWidget *context, const StoreSession &session, QList<Account> accounts,
                                     Bill bill, QString title, RecordReturnOptions options)
{
    // The widget may go away while the dialog is open, so it is watched through a QPointer. The
    // cast is needed because QPointer<QWidget> takes a non-const pointer.
    QPointer<QWidget> caller(const_cast<QWidget *>(context));
    const bool canManage = session.permissions().canManage(PermissionModule::Billing);
    // The dialog is gone by the time the route completes: keep what it recorded here.
    auto recorded = std::make_shared<std::optional<ReturnResult>>();
    // Copied before onSuccess is replaced, so that the wrapper calls the caller's function and not
    // itself.
    const std::function<void(const ReturnResult &)> callerSuccess = options.onSuccess;
    options.onSuccess = [recorded, callerSuccess](const ReturnResult &result) {
        *recorded = result;
        if (callerSuccess)
            callerSuccess(result);
    };
    auto *dialog = new RecordReturnDialog(std::move(accounts), session.auth(), std::move(bill),
                                          session.repository<ReturnRepository>(), std::move(title), std::move(options),
                                          canManage, todayIst(session.clock()));
    const DialogOptions dialogOptions;
    co_await showAppDialog(context, dialog, dialogOptions);
    // Without a recorded result the dialog was closed with no return made, and without the caller
    // there is no widget to show the message over.
    if (!caller || !*recorded)
        co_return;
    const ReturnResult &result = **recorded;
    const QString amount = formatMoney(result.totalRefundAmount);
    const bool offDue = shownMoneySign(result.dueReduction) > 0;
    QString text;
    if (result.creditNote) {
        // When noteSettlementText gives no text, the plain sentence is used: "Refunded", the
        // total, "as store credit" and the note's number.
        text = noteSettlementText(QStringLiteral("Credit note ") + result.creditNote->creditNoteNumber,
                                  result.totalRefundAmount, result.dueReduction, QStringLiteral("bill"),
                                  QStringLiteral("store credit"))
                   .value_or(QStringLiteral("Refunded ") + amount + QStringLiteral(" as store credit ") +
                             result.creditNote->creditNoteNumber + QStringLiteral("."));
    } else {
        // Only the money paid out is named here, not the total. With note number CN-7, 300
        // refunded and 200 off the due, the text reads "Credit note CN-7: refunded 300 to the
        // account. 200 came off the bill's due.", the amounts as formatMoney writes them.
        const QString refunded = formatMoney(result.moneyRefunded()) + QStringLiteral(" to the account.");
        // Refunded, the return is still its credit note, named by its number as everywhere else.
        text = result.creditNoteNumber
                   ? QStringLiteral("Credit note ") + *result.creditNoteNumber + QStringLiteral(": refunded ") + refunded
                   : QStringLiteral("Refunded ") + refunded;
        if (offDue)
            text += QStringLiteral(" ") + formatMoney(result.dueReduction) + QStringLiteral(" came off the bill's due.");
    }
    ::showSnackBar(caller, text);
}

#include "moc_record_return_dialog.cpp"
