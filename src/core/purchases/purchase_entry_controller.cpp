#include "core/purchases/purchase_entry_controller.h"

#include "core/auth/auth_controller.h"
#include "core/common/gstin_check.h"
#include "core/common/ist_time.h"
#include "core/common/number_format.h"
#include "core/common/user_error_text.h"

#include <QPointer>

PurchaseEntryController::PurchaseEntryController(PurchaseRepository purchases, ProductRepository products,
                                                 AccountRepository accounts, AuthController &auth, Clock &clock,
                                                 std::optional<Purchase> purchase, QObject *parent)
    : PurchaseCartController(std::move(purchases), std::move(products), auth, clock, parent)
    , m_accountRepository(std::move(accounts))
    , m_purchase(std::move(purchase))
    , m_purchaseDate(todayIst(clock))
{
}

bool PurchaseEntryController::keepsRecordedPayments() const
{
    return m_purchase && m_purchase->payments.size() > 1;
}

QCoro::Task<> PurchaseEntryController::load()
{
    QPointer<PurchaseEntryController> guard(this);
    // The purchase first: a failed account fetch must not leave an edit's form empty.
    if (m_purchase)
        copyPurchase(*m_purchase);
    takeDraftAsRead();
    setSaving(true);
    Q_EMIT changed();
    try {
        const AccountRepository accounts = m_accountRepository;
        const auto listAccounts = [accounts](QString token) { return accounts.list(token); };
        const QList<Account> reply = co_await m_auth.authorizedRequest(listAccounts);
        if (!guard)
            co_return;
        m_accounts = reply;
    } catch (...) {
        const QString message = userErrorText(std::current_exception());
        if (!guard)
            co_return;
        setError(message);
        m_accountsFailed = true;
    }
    setSaving(false);
    Q_EMIT changed();
    co_await requestPreview();
}

void PurchaseEntryController::copyPurchase(const Purchase &purchase)
{
    std::optional<Supplier> supplier;
    if (purchase.supplierId)
        supplier = Supplier{*purchase.supplierId, purchase.supplierName, purchase.supplierPhone, std::nullopt,
                            purchase.supplierGstin, std::nullopt};
    takeSupplierFields(std::move(supplier), purchase.supplierName, purchase.supplierPhone.value_or(QString()),
                       purchase.supplierGstin);
    m_referenceNumber = purchase.referenceNumber.value_or(QString());
    m_purchaseDate = istDate(purchase.purchaseDate);
    takeNotes(purchase.notes);
    QList<PurchaseCartLine> lines;
    for (const PurchaseItemView &item : purchase.items)
        lines.append(PurchaseCartLine::fromItem(item));
    replaceCart(std::move(lines));
    if (purchase.payments.size() == 1) {
        m_paymentAccountId = purchase.payments.first().accountId;
        m_paymentAmount = purchase.payments.first().amount;
    }
    if (!purchase.payments.isEmpty())
        m_paymentAmountAuto = false;
}

void PurchaseEntryController::loadCurrentPurchase(Purchase current)
{
    if (!m_purchase || isSaving())
        return;
    m_purchase = std::move(current);
    m_paymentAccountId.reset();
    m_paymentAmount.reset();
    m_paymentAmountAuto = true;
    m_paymentAmountUnreadable = false;
    m_editReason.clear();
    copyPurchase(*m_purchase);
    takeDraftAsRead();
    setError(std::nullopt);
    (void)requestPreview();
    Q_EMIT changed();
}

void PurchaseEntryController::setPaymentAccount(std::optional<QString> accountId)
{
    m_paymentAccountId = std::move(accountId);
    if (m_paymentAccountId && m_paymentAmountAuto)
        m_paymentAmount = preview() ? preview()->grandTotal : estimatedGrandTotal();
    Q_EMIT changed();
}

void PurchaseEntryController::setPaymentAmount(const QString &text)
{
    const QString trimmed = text.trimmed();
    m_paymentAmount = parseDecimal(trimmed);
    m_paymentAmountUnreadable = !m_paymentAmount && !trimmed.isEmpty();
    m_paymentAmountAuto = false;
    Q_EMIT changed();
}

std::optional<QString> PurchaseEntryController::paymentAmountProblem() const
{
    if (keepsRecordedPayments() || !m_paymentAccountId || !m_paymentAmount || *m_paymentAmount <= 0)
        return std::nullopt;
    return InputLimits::numberProblem(*m_paymentAmount, InputLimits::NumberKind::amount);
}

void PurchaseEntryController::setReferenceNumber(const QString &text)
{
    m_referenceNumber = text;
    Q_EMIT changed();
}

void PurchaseEntryController::setPurchaseDate(QDate date)
{
    m_purchaseDate = date;
    Q_EMIT changed();
}

void PurchaseEntryController::previewArrived(const PurchasePreview &preview)
{
    if (m_paymentAccountId && m_paymentAmountAuto)
        m_paymentAmount = preview.grandTotal;
}

Json PurchaseEntryController::draft() const
{
    Json entered = PurchaseCartController::draft();
    entered["referenceNumber"] = toJson(m_referenceNumber.trimmed());
    entered["purchaseDate"] = toJson(m_purchaseDate.toString(Qt::ISODate));
    entered["paymentAccountId"] = m_paymentAccountId ? toJson(*m_paymentAccountId) : Json(nullptr);
    // An amount that follows the total changes with the lines, not by itself.
    entered["paymentAmount"] = m_paymentAmountAuto || !m_paymentAmount ? Json(nullptr) : Json(*m_paymentAmount);
    entered["reason"] = toJson(m_editReason.trimmed());
    return entered;
}

PurchaseInput PurchaseEntryController::buildInput() const
{
    PurchaseInput input;
    if (supplier())
        input.supplierId = supplier()->id;
    input.supplierName = supplierName().trimmed();
    const QString phone = supplierPhone().trimmed();
    if (!phone.isEmpty())
        input.supplierPhone = phone;
    if (supplierGstin())
        input.supplierGstin = GstinCheck::normalised(*supplierGstin());
    const QString reference = m_referenceNumber.trimmed();
    if (!reference.isEmpty())
        input.referenceNumber = reference;
    input.purchaseDate = m_purchaseDate;
    if (m_purchase && istDate(m_purchase->purchaseDate) == m_purchaseDate)
        input.keptPurchaseDate = m_purchase->purchaseDate;
    input.items = cart();
    if (!keepsRecordedPayments() && m_paymentAccountId && m_paymentAmount && *m_paymentAmount > 0)
        input.payments.append({*m_paymentAccountId, *m_paymentAmount});
    input.notes = notes();
    return input;
}

QCoro::Task<std::optional<Purchase>> PurchaseEntryController::submit()
{
    std::optional<QString> problem = cartProblem();
    if (!problem && m_paymentAccountId && m_paymentAmountUnreadable && !keepsRecordedPayments())
        problem = QStringLiteral("Enter the amount paid now as a number.");
    if (!problem) {
        if (const std::optional<QString> amount = paymentAmountProblem())
            problem = InputLimits::FieldProblem{QStringLiteral("Amount paid now"), *amount}.text();
    }
    if (!problem && m_purchase && m_editReason.trimmed().isEmpty())
        problem = QStringLiteral("Enter a reason for this edit.");
    if (!problem && m_purchase) {
        problem = InputLimits::textFieldProblem(QStringLiteral("Reason for this edit"), m_editReason.trimmed(),
                                                InputLimits::TextKind::note);
    }
    if (problem) {
        setError(problem);
        Q_EMIT changed();
        co_return std::nullopt;
    }

    const PurchaseRepository purchases = m_purchases;
    const PurchaseInput input = buildInput();
    std::function<QCoro::Task<Purchase>(QString)> send;
    if (m_purchase) {
        UpdatePurchaseInput update{input, m_editReason.trimmed()};
        // Every payment left as it was goes back with its id and date, so it keeps its day.
        const std::optional<PaymentInput> typed =
            input.payments.isEmpty() ? std::nullopt : std::optional<PaymentInput>(input.payments.first());
        update.input.payments = paymentsOfEdit(m_purchase->payments, typed);
        update.removesPayments = !m_purchase->payments.isEmpty() && update.input.payments.isEmpty();
        const QString id = m_purchase->id;
        const std::optional<qint64> version = m_purchase->version;
        send = [purchases, id, update, version](QString token) { return purchases.update(token, id, update, version); };
    } else {
        const QString key = m_createKey.forAttempt();
        send = [purchases, input, key](QString token) { return purchases.create(token, input, key); };
    }
    co_return co_await sendSave(send);
}

#include "moc_purchase_entry_controller.cpp"
