#include "features/challans/convert_challan_screen.h"

#include "core/accounts/account_repository.h"
#include "core/auth/auth_controller.h"
#include "core/challans/delivery_challan_repository.h"
#include "ui/widgets/label_factory.h"
#include "ui/widgets/row_names.h"
#include "core/common/input_limits.h"
#include "core/common/number_format.h"
#include "core/billing/bill_preview_check.h"
#include "core/billing/billing_repository.h"
#include "core/billing/cart_editor.h"
#include "core/common/debouncer.h"
#include "ui/widgets/scrollable_page.h"
#include "core/common/user_error_text.h"
#include "core/customers/customer_repository.h"
#include "ui/layout/titled_page.h"
#include "core/permissions/permission_map.h"
#include "core/session/store_session.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/alert_label.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/busy_button.h"
#include "ui/widgets/submit_guard.h"
#include "ui/widgets/unsaved_input_guard.h"
#include "features/shared/done_dialog.h"
#include "features/shared/conversion_total_view.h"
#include "features/shared/customer_picker_field.h"
#include "platform/ui/navigator.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int conversionColumnWidth = 640;
constexpr int priceWidth = 110;
constexpr int previewDelayMs = 400;

} // namespace

ConvertChallanScreen::ConvertChallanScreen(const StoreSession &session, DeliveryChallan challan, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_challan(std::move(challan))
{
    setObjectName(QStringLiteral("convertChallanScreen"));
    for (const DeliveryChallanItemView &item : m_challan.items) {
        CartLine line;
        line.productId = item.productId;
        line.productName = item.productName;
        line.quantity = item.quantity;
        m_cart << line;
    }
    // The challan's own customer until the full record arrives, so a failed load never turns
    // the bill into a walk-in one unseen.
    if (m_challan.customerId)
        m_customer = Customer{*m_challan.customerId, m_challan.customerName.value_or(QString())};
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Built before it shows, so its first field is there to take the focus as the page opens.
    initialize();
}

void ConvertChallanScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_initialized)
        return;
    m_initialized = true;
    (void)loadPickers();
}

void ConvertChallanScreen::initialize()
{
    const AppTheme &theme = AppTheme::current();
    m_canManage = m_session.permissions().canManage(PermissionModule::Billing);

    auto *body = new QWidget;
    QWidget *column = makeCentredScrollableColumn(body, conversionColumnWidth);
    auto *form = new QVBoxLayout(column);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(12);
    form->addWidget(createLabel(QStringLiteral("Prices weren't recorded on the delivery challan -- enter them now "
                                               "to bill it."),
                                theme, {.role = AppTheme::BodySmall, .color = TextColor::Muted}, column));

    for (int index = 0; index < m_cart.size(); ++index) {
        const CartLine &line = m_cart.at(index);
        auto *row = new QWidget(column);
        row->setObjectName(QStringLiteral("convertLine:") + line.productId);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->addWidget(createLabel(line.productName, theme, {.role = AppTheme::BodyMedium}, row), 3);
        QLabel *quantity = createLabel(QStringLiteral("Qty ") + formatShortestDecimal(line.quantity), theme,
                                       {.role = AppTheme::BodyMedium, .wordWrap = false}, row);
        quantity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rowLayout->addWidget(quantity, 1);
        auto *price = new AppTextField(theme, QStringLiteral("Price ₹"), row);
        price->lineEdit()->setObjectName(QStringLiteral("priceField"));
        // Every line has a price field: each says whose price it is.
        price->lineEdit()->setAccessibleName(nameInRow(price->label(), line.productName));
        price->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        price->setFixedWidth(priceWidth);
        connect(price->lineEdit(), &QLineEdit::textChanged, this, [this, index, price](const QString &text) {
            m_cart[index].unitPrice = parseDecimal(text.trimmed()).value_or(0);
            // A price left at 0 is the submit's own refusal.
            const double unitPrice = m_cart[index].unitPrice;
            const std::optional<QString> problem =
                unitPrice > 0 ? InputLimits::numberProblem(unitPrice, InputLimits::NumberKind::amount) : std::nullopt;
            price->setErrorText(problem.value_or(QString()));
            refreshTotals();
        });
        rowLayout->addWidget(price);
        QLabel *amount = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .wordWrap = false}, row);
        amount->setObjectName(QStringLiteral("lineAmount"));
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        amount->setMinimumWidth(90);
        rowLayout->addWidget(amount);
        m_lineAmounts << amount;
        form->addWidget(row);
    }

    m_picker = new CustomerPickerField(
        m_session, QStringLiteral("Customer (optional)"),
        [this](const std::optional<Party> &customer) {
            m_customer = customer;
            m_picker->setSelected(customer);
            // The customer's state decides the GST heads.
            refreshTotals();
        },
        column);
    m_picker->setSelected(m_customer);
    form->addWidget(m_picker);

    auto *discount = new AppTextField(theme, QStringLiteral("Bill discount % (optional)"), column);
    discount->lineEdit()->setObjectName(QStringLiteral("billDiscountField"));
    discount->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(discount->lineEdit(), &QLineEdit::textChanged, this, [this, discount](const QString &text) {
        m_discount = parseDecimal(text.trimmed());
        discount->setErrorText(discountProblem().value_or(QString()));
        refreshTotals();
    });
    form->addWidget(discount);

    form->addWidget(createLabel(QStringLiteral("Payment account (optional)"), theme,
                                {.role = AppTheme::LabelMedium, .color = TextColor::Muted}, column));
    m_account = new QComboBox(column);
    m_account->setObjectName(QStringLiteral("paymentAccountField"));
    m_account->setAccessibleName(QStringLiteral("Payment account (optional)"));
    connect(m_account, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_account->itemData(index);
        m_accountId = id.isNull() ? std::nullopt : std::optional<QString>(id.toString());
        m_amount->setEnabled(m_accountId.has_value());
        m_amount->setErrorText(QString());
        m_total->setPayment(m_accountId.has_value(), m_amount->text());
        paymentChanged();
    });
    form->addWidget(m_account);
    m_accountsError = createLabel(QString(), theme, {.role = AppTheme::BodySmall, .color = TextColor::Error}, column);
    m_accountsError->setObjectName(QStringLiteral("accountsError"));
    form->addWidget(m_accountsError);

    m_amount = new AppTextField(theme, QStringLiteral("Amount paid now"), column);
    m_amount->lineEdit()->setObjectName(QStringLiteral("amountPaidField"));
    m_amount->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_amount->setEnabled(false);
    connect(m_amount->lineEdit(), &QLineEdit::textChanged, this, [this](const QString &text) {
        m_total->setPayment(m_accountId.has_value(), text);
        paymentChanged();
    });
    form->addWidget(m_amount);

    m_total = new ConversionTotalView(QStringLiteral("Total with GST"), column);
    m_total->describe(m_amount);
    form->addWidget(m_total);
    m_check = new BillPreviewCheck(m_session.repository<BillingRepository>(), m_session.auth(),
                                   QStringLiteral("Could not work out the total."), this);
    connect(m_check, &BillPreviewCheck::changed, this, &ConvertChallanScreen::refreshCheck);
    m_previewDelay = new Debouncer(m_session.clock(), previewDelayMs, this);
    connect(m_previewDelay, &Debouncer::fired, this, [this] { (void)m_check->check(billInput()); });

    m_error = new AlertLabel(theme, AppTheme::BodyMedium, column);
    m_error->setObjectName(QStringLiteral("convertError"));
    form->addWidget(m_error);

    m_convert = new BusyButton(QStringLiteral("Convert to bill"), theme.colors().onPrimary, column);
    m_convert->setObjectName(QStringLiteral("convertButton"));
    m_convert->setAllowed(m_canManage);
    connect(m_convert, &QPushButton::clicked, this, &ConvertChallanScreen::convert);
    form->addWidget(m_convert);
    form->addStretch(1);
    m_guard = new SubmitGuard(this, {m_convert});

    layout()->addWidget(new TitledPage(QStringLiteral("Convert ") + m_challan.challanNumber, body, this));
    refreshAccounts();
    refreshTotals();
    m_openedDraft = draft();
    new UnsavedInputGuard(
        this, [this] { return !m_guard->isRunning() && draft() != m_openedDraft; },
        UnsavedInputGuard::draftOf(QStringLiteral("bill")));
}

QCoro::Task<> ConvertChallanScreen::loadPickers()
{
    QPointer<ConvertChallanScreen> guard(this);
    AuthController &auth = m_session.auth();
    const CustomerRepository customers = m_session.repository<CustomerRepository>();
    try {
        const AccountRepository accounts = m_session.repository<AccountRepository>();
        const auto listAccounts = [accounts](QString token) { return accounts.list(token); };
        QList<Account> loaded = co_await auth.authorizedRequest(listAccounts);
        if (!guard)
            co_return;
        m_accounts = std::move(loaded);
    } catch (...) {
        if (!guard)
            co_return;
        m_accountsFailed = true;
    }
    refreshAccounts();
    // The challan's own customer stays chosen for a member who may not read customers.
    if (!m_challan.customerId || !m_session.permissions().canView(PermissionModule::Customers)) {
        m_pickersLoaded = true;
        co_return;
    }
    try {
        const QString customerId = *m_challan.customerId;
        const auto getCustomer = [customers, customerId](QString token) { return customers.getOne(token, customerId); };
        Customer customer = co_await auth.authorizedRequest(getCustomer);
        if (!guard)
            co_return;
        // A customer the user picked meanwhile stays.
        if (m_customer && m_customer->id == customer.id) {
            m_customer = std::move(customer);
            m_picker->setSelected(m_customer);
        }
    } catch (...) {
        // The challan's own customer stays chosen.
        if (!guard)
            co_return;
    }
    m_pickersLoaded = true;
}

void ConvertChallanScreen::refreshAccounts()
{
    const QSignalBlocker blocker(m_account);
    m_account->clear();
    m_account->addItem(QStringLiteral("None (fully due)"));
    for (const Account &account : std::as_const(m_accounts))
        m_account->addItem(account.name, account.id);
    m_account->setCurrentIndex(m_accountId ? std::max(0, m_account->findData(*m_accountId)) : 0);
    m_accountsError->setText(QStringLiteral("Could not load the accounts."));
    m_accountsError->setVisible(m_accountsFailed);
}

std::optional<QString> ConvertChallanScreen::discountProblem() const
{
    return m_discount ? InputLimits::numberProblem(*m_discount, InputLimits::NumberKind::percent) : std::nullopt;
}

std::optional<double> ConvertChallanScreen::previewTotal() const
{
    return m_total->total();
}

CreateBillInput ConvertChallanScreen::billInput() const
{
    CreateBillInput input;
    input.customerId = m_customer ? std::optional<QString>(m_customer->id) : std::nullopt;
    input.items = m_cart;
    input.billDiscountPercent = m_discount;
    input.taxMode = BillTaxMode::withGst;
    return input;
}

Json ConvertChallanScreen::draft() const
{
    Json held = billInput().toJson();
    held["accountId"] = toJson(m_accountId.value_or(QString()));
    held["amountPaid"] = toJson(m_amount->text().trimmed());
    return held;
}

bool ConvertChallanScreen::isPriced() const
{
    return std::all_of(m_cart.cbegin(), m_cart.cend(), [](const CartLine &line) {
        return line.unitPrice > 0 && !InputLimits::numberProblem(line.unitPrice, InputLimits::NumberKind::amount);
    });
}

void ConvertChallanScreen::refreshTotals()
{
    for (int index = 0; index < m_cart.size() && index < m_lineAmounts.size(); ++index)
        m_lineAmounts.at(index)->setText(formatMoney(m_cart.at(index).unitPrice * m_cart.at(index).quantity));
    // What was said of the page before this change no longer holds.
    m_errorText.clear();
    m_conversionRefused = false;
    m_previewDelay->cancel();
    m_check->reset();
    // Lines not priced yet are asked about at 0: what the back-end refuses of a bill (a product
    // without its HSN code) does not wait for the prices. A price or discount that cannot be
    // sent is the field's own message.
    const bool sendable = std::none_of(m_cart.cbegin(), m_cart.cend(), [](const CartLine &line) {
        return line.unitPrice > 0 && InputLimits::numberProblem(line.unitPrice, InputLimits::NumberKind::amount);
    });
    if (sendable && !discountProblem())
        m_previewDelay->restart();
    refreshCheck();
}

void ConvertChallanScreen::paymentChanged()
{
    if (m_errorText.isEmpty() && !m_conversionRefused)
        return;
    m_errorText.clear();
    m_conversionRefused = false;
    refreshCheck();
}

void ConvertChallanScreen::refreshCheck()
{
    const std::optional<QString> &refusal = m_check->refusal();
    if (!isPriced() || discountProblem())
        m_total->setTotal(std::nullopt, QStringLiteral("Enter a price for every item to see the total with GST."));
    else if (const std::optional<BillPreview> &preview = m_check->preview())
        m_total->setTotal(preview->grandTotal);
    else if (const std::optional<QString> &failure = m_check->failure())
        m_total->setTotal(std::nullopt, *failure);
    else if (refusal)
        m_total->setTotal(std::nullopt); // the error line says why
    else
        m_total->setTotal(std::nullopt, QStringLiteral("Working out the total with GST…"));
    m_error->setMessage(m_errorText.isEmpty() ? refusal.value_or(QString()) : m_errorText);
    m_convert->setAllowed(m_canManage && !refusal && !m_conversionRefused);
}

void ConvertChallanScreen::showError(const QString &text, bool refused)
{
    m_errorText = text;
    m_conversionRefused = refused;
    refreshCheck();
}

void ConvertChallanScreen::convert()
{
    const SubmitGuard::Action action = [this] { return submit(); };
    (void)m_guard->run(action);
}

QCoro::Task<> ConvertChallanScreen::submit()
{
    QPointer<ConvertChallanScreen> guard(this);
    for (const CartLine &line : std::as_const(m_cart)) {
        if (line.unitPrice <= 0) {
            showError(QStringLiteral("Enter a price for every item before converting."));
            co_return;
        }
    }
    for (const CartLine &line : std::as_const(m_cart)) {
        const std::optional<QString> problem = InputLimits::numberProblem(line.unitPrice, InputLimits::NumberKind::amount);
        if (problem) {
            showError(InputLimits::FieldProblem{QStringLiteral("Price"), *problem}.textForLine(line.productName));
            co_return;
        }
    }
    if (const std::optional<QString> problem = discountProblem()) {
        showError(InputLimits::FieldProblem{QStringLiteral("Bill discount %"), *problem}.text());
        co_return;
    }
    std::optional<QList<PaymentInput>> payments;
    if (m_accountId) {
        const QString text = m_amount->text().trimmed();
        // Typed but unreadable would otherwise convert the bill unpaid without a word.
        if (!text.isEmpty() && !parseDecimal(text)) {
            m_amount->setErrorText(QStringLiteral("Enter a valid amount."));
            co_return;
        }
        // An empty amount pays the total, which must be known first.
        if (m_total->waitsForTotal()) {
            showError(QStringLiteral("Wait for the total with GST, or enter the amount paid now."));
            co_return;
        }
        if (const std::optional<double> amount = m_total->paymentAmount()) {
            const std::optional<QString> problem = InputLimits::numberProblem(*amount, InputLimits::NumberKind::amount);
            if (problem) {
                m_amount->setErrorText(*problem);
                co_return;
            }
            payments = QList<PaymentInput>{{*m_accountId, *amount}};
        }
    }
    m_amount->setErrorText(QString());
    showError(QString());

    CreateBillInput input = billInput();
    input.payments = payments;
    try {
        AuthController &auth = m_session.auth();
        const DeliveryChallanRepository repository = m_session.repository<DeliveryChallanRepository>();
        const QString challanId = m_challan.id;
        const QString key = m_convertKey.forAttempt();
        const auto convertChallan = [repository, challanId, input, key](QString token) {
            return repository.convert(token, challanId, input, key);
        };
        const Bill bill = co_await auth.authorizedRequest(convertChallan);
        if (!guard)
            co_return;
        QString text = QStringLiteral("Invoice ") + bill.invoiceNumber + QStringLiteral("\nGrand total: ") +
                       formatMoney(bill.grandTotal);
        if (bill.dueAmount > 0)
            text += QStringLiteral("\nStill due: ") + formatMoney(bill.dueAmount);
        co_await showDoneDialog(this, QStringLiteral("Converted to a bill"), text);
        // However the note was closed, the bill exists: the page closes so nothing converts twice.
        if (guard)
            Navigator::popRoute(this);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (guard)
            showError(userErrorText(failure, QStringLiteral("Failed to convert this challan.")), isRefusal(failure));
    }
}

#include "moc_convert_challan_screen.cpp"
