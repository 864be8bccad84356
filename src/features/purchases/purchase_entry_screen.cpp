#include "features/purchases/purchase_entry_screen.h"

#include "core/account/account_repository.h"
#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/auth/auth_scope.h"
#include "core/common/date_text.h"
#include "core/common/ist_time.h"
#include "core/common/label_factory.h"
#include "core/common/number_format.h"
#include "core/common/scrollable_page.h"
#include "core/common/user_error_text.h"
#include "core/layout/circular_progress_indicator.h"
#include "core/layout/titled_page.h"
#include "core/organization/organization_scope.h"
#include "core/permissions/permission_map.h"
#include "core/product/product_repository.h"
#include "core/purchase/purchase_entry_controller.h"
#include "core/purchase/purchase_repository.h"
#include "core/theme/app_card.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/keyboard_search_dropdown.h"
#include "core/widgets/submit_guard.h"
#include "core/widgets/synced_text_field.h"
#include "features/purchases/new_product_price_dialog.h"
#include "features/purchases/purchase_cart_row.h"
#include "features/purchases/purchase_totals_view.h"
#include "features/suppliers/supplier_picker_field.h"
#include "platform/ui/ist_date_picker.h"
#include "platform/ui/navigator.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr int pageInset = 24;
constexpr int groupGap = 16;
constexpr int spinnerSize = 16;
constexpr int spinnerInset = 8;
constexpr int resultListHeight = 240;

QWidget *card(const AppTheme &theme, const QString &title, QWidget *content, QWidget *parent)
{
    auto *box = new AppCard(theme, content, AppCard::kDefaultPadding, title, parent);
    box->setObjectName(title);
    return box;
}

QWidget *column(QWidget *parent, QVBoxLayout *&layout)
{
    auto *widget = new QWidget(parent);
    layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    return widget;
}

void setTextUnlessFocused(QLineEdit *edit, const QString &text)
{
    if (!edit->hasFocus() && edit->text() != text)
        edit->setText(text);
}

} // namespace

PurchaseEntryScreen::PurchaseEntryScreen(std::optional<Purchase> purchase, QString baseUrl, Clock &clock,
                                         QWidget *parent)
    : QWidget(parent)
    , m_purchase(std::move(purchase))
    , m_baseUrl(std::move(baseUrl))
    , m_clock(clock)
{
    setObjectName(QStringLiteral("purchaseEntryScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_pending = new QWidget(body);
    auto *pendingLayout = new QVBoxLayout(m_pending);
    pendingLayout->addWidget(new CircularProgressIndicator(AppTheme::current().colors().primary, m_pending), 0,
                             Qt::AlignCenter);
    bodyLayout->addWidget(m_pending);
    m_page = new TitledPage(m_purchase ? QStringLiteral("Edit purchase") : QStringLiteral("New purchase"), body,
                            this);
    layout->addWidget(m_page);
}

PurchaseEntryScreen::~PurchaseEntryScreen()
{
    if (m_controller)
        m_controller->dispose();
}

void PurchaseEntryScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_controller)
        initialize();
}

void PurchaseEntryScreen::initialize()
{
    AuthController &auth = AuthScope::of(this);
    m_canManage = OrganizationScope::permissions(this).canManage(PermissionModule::Purchases);
    m_controller = new PurchaseEntryController(PurchaseRepository(ApiClient(createResilientClient(), m_baseUrl)),
                                               ProductRepository(ApiClient(createResilientClient(), m_baseUrl)),
                                               AccountRepository(ApiClient(createResilientClient(), m_baseUrl)), auth,
                                               m_clock, m_purchase, this);

    auto *holder = new QWidget;
    QWidget *content = makeScrollablePage(holder);
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(pageInset, pageInset, pageInset, pageInset);
    auto *groups = new QWidget(content);
    m_groups = new QBoxLayout(QBoxLayout::TopToBottom, groups);
    m_groups->setContentsMargins(0, 0, 0, 0);
    m_groups->setSpacing(groupGap);
    outer->addWidget(groups);
    outer->addStretch(1);

    QVBoxLayout *left = nullptr;
    QWidget *leftGroup = column(groups, left);
    left->addWidget(buildSupplierCard(leftGroup));
    left->addWidget(buildItemsCard(leftGroup));
    left->addStretch(1);
    QVBoxLayout *right = nullptr;
    m_rightGroup = column(groups, right);
    m_rightGroup->setObjectName(QStringLiteral("rightGroup"));
    right->addWidget(buildReferenceCard(m_rightGroup));
    right->addWidget(buildPaymentCard(m_rightGroup));
    right->addWidget(buildNotesCard(m_rightGroup));
    if (m_purchase)
        right->addWidget(buildReasonCard(m_rightGroup));
    right->addWidget(buildTotalCard(m_rightGroup));
    right->addStretch(1);
    m_groups->addWidget(leftGroup, 1, Qt::AlignTop);
    m_groups->addWidget(m_rightGroup, 0, Qt::AlignTop);

    // The page keeps its app bar; only what its body holds changes.
    m_pending->parentWidget()->layout()->replaceWidget(m_pending, holder);
    delete m_pending;
    m_pending = nullptr;
    arrangeGroups();

    connect(m_controller, &PurchaseEntryController::changed, this, &PurchaseEntryScreen::refresh);
    // load() fills an edit's fields before its first notification.
    (void)m_controller->load();
    refresh();
}

QWidget *PurchaseEntryScreen::buildSupplierCard(QWidget *parent)
{
    const AppTheme &theme = AppTheme::current();
    QVBoxLayout *layout = nullptr;
    QWidget *content = column(parent, layout);
    m_supplierPicker = new SupplierPickerField(
        AuthScope::of(this), QStringLiteral("Supplier"),
        [this](const std::optional<Party> &supplier) { m_controller->setSupplier(supplier); },
        [this](const QString &text) { m_controller->setSupplierName(text); }, m_clock, m_baseUrl, content);
    layout->addWidget(m_supplierPicker);
    m_phone = new SyncedTextField(theme, QStringLiteral("Supplier phone (optional)"), QString(), content);
    m_phone->setObjectName(QStringLiteral("supplierPhone"));
    m_phone->setKeyboard(SyncedTextField::Keyboard::Phone);
    connect(m_phone, &SyncedTextField::textEdited, this, [this](const QString &text) { m_controller->setSupplierPhone(text); });
    layout->addWidget(m_phone);
    m_gstin = new SyncedTextField(theme, QStringLiteral("Supplier GSTIN (optional)"), QString(), content);
    m_gstin->setObjectName(QStringLiteral("supplierGstin"));
    m_gstin->setCapitalization(SyncedTextField::Capitalization::Characters);
    connect(m_gstin, &SyncedTextField::textEdited, this, [this](const QString &text) { m_controller->setSupplierGstin(text); });
    layout->addWidget(m_gstin);
    return card(theme, QStringLiteral("Supplier"), content, parent);
}

QWidget *PurchaseEntryScreen::buildItemsCard(QWidget *parent)
{
    const AppTheme &theme = AppTheme::current();
    QVBoxLayout *layout = nullptr;
    QWidget *content = column(parent, layout);

    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("productSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search a product to add"));
    m_search->addAction(AppIcons::icon(QStringLiteral("search"), theme.colors().mutedText), QLineEdit::LeadingPosition);
    m_search->setTextMargins(0, 0, spinnerSize + spinnerInset, 0);
    m_searchSpinner = new CircularProgressIndicator(theme.colors().primary, m_search);
    m_searchSpinner->setFixedSize(spinnerSize, spinnerSize);
    m_searchSpinner->hide();
    m_search->installEventFilter(this);
    m_dropdown = new KeyboardSearchDropdown(theme, m_search, content);
    m_dropdown->setMaxHeight(resultListHeight);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { (void)searchProducts(text); });
    connect(m_dropdown, &KeyboardSearchDropdown::resultSelected, this, [this](int index) {
        const QList<Product> &results = m_controller->searchResults();
        if (index < 0 || index >= results.size())
            return;
        m_controller->addToCart(results.at(index));
        m_search->clear();
    });
    connect(m_dropdown, &KeyboardSearchDropdown::footerSelected, this, [this] { (void)createSearchedProduct(); });
    layout->addWidget(m_dropdown);

    m_emptyCart = createLabel(QStringLiteral("No items yet — search above to add one."), theme,
                              {.role = AppTheme::BodyMedium, .color = TextColor::Muted}, content);
    m_emptyCart->setObjectName(QStringLiteral("emptyCart"));
    m_emptyCart->setAlignment(Qt::AlignCenter);
    m_emptyCart->setFrameShape(QFrame::StyledPanel);
    m_emptyCart->setContentsMargins(16, 24, 16, 24);
    layout->addWidget(m_emptyCart);

    m_cartScroll = new QScrollArea(content);
    m_cartScroll->setObjectName(QStringLiteral("cartScroll"));
    m_cartScroll->setFrameShape(QFrame::NoFrame);
    m_cartScroll->setWidgetResizable(true);
    m_cartScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_cartScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *rows = new QWidget(m_cartScroll);
    m_cartLayout = new QVBoxLayout(rows);
    m_cartLayout->setContentsMargins(0, 0, 0, 0);
    m_cartLayout->setSpacing(8);
    m_cartLayout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    m_cartScroll->setWidget(rows);
    layout->addWidget(m_cartScroll);
    return card(theme, QStringLiteral("Items"), content, parent);
}

QWidget *PurchaseEntryScreen::buildReferenceCard(QWidget *parent)
{
    const AppTheme &theme = AppTheme::current();
    QVBoxLayout *layout = nullptr;
    QWidget *content = column(parent, layout);
    m_reference = new AppTextField(theme, QStringLiteral("Supplier's invoice/reference number (optional)"), content);
    m_reference->setObjectName(QStringLiteral("referenceNumber"));
    m_reference->lineEdit()->setObjectName(QStringLiteral("referenceNumber"));
    connect(m_reference->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString &text) { m_controller->setReferenceNumber(text); });
    layout->addWidget(m_reference);
    layout->addWidget(createLabel(QStringLiteral("Purchase date"), theme, {.role = AppTheme::LabelMedium}, content));
    m_date = new QPushButton(content);
    m_date->setObjectName(QStringLiteral("purchaseDate"));
    m_date->setProperty("variant", QStringLiteral("secondary"));
    m_date->setLayoutDirection(Qt::RightToLeft); // the calendar icon at the end
    m_date->setIcon(AppIcons::icon(QStringLiteral("calendar_today"), theme.colors().mutedText));
    m_date->setIconSize(QSize(18, 18));
    connect(m_date, &QPushButton::clicked, this, [this] { (void)pickDate(); });
    layout->addWidget(m_date);
    return card(theme, QStringLiteral("Reference & date"), content, parent);
}

QWidget *PurchaseEntryScreen::buildPaymentCard(QWidget *parent)
{
    const AppTheme &theme = AppTheme::current();
    QVBoxLayout *layout = nullptr;
    QWidget *content = column(parent, layout);
    layout->addWidget(createLabel(QStringLiteral("Picking an account pre-fills the full total below -- change it for a "
                                                 "partial payment; the remainder stays due."),
                                  theme, {.role = AppTheme::BodySmall}, content));
    layout->addWidget(createLabel(QStringLiteral("Account"), theme, {.role = AppTheme::LabelMedium}, content));
    m_account = new QComboBox(content);
    m_account->setObjectName(QStringLiteral("paymentAccount"));
    m_account->setAccessibleName(QStringLiteral("Account"));
    connect(m_account, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_account->itemData(index);
        m_controller->setPaymentAccount(id.isValid() ? std::optional(id.toString()) : std::nullopt);
    });
    layout->addWidget(m_account);
    m_paymentNote = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, content);
    m_paymentNote->setObjectName(QStringLiteral("paymentNote"));
    m_paymentNote->hide();
    layout->addWidget(m_paymentNote);
    m_recordedPayments = createLabel(QString(), theme, {.role = AppTheme::BodyMedium}, content);
    m_recordedPayments->setObjectName(QStringLiteral("recordedPayments"));
    m_recordedPayments->hide();
    layout->addWidget(m_recordedPayments);
    m_amount = new AppTextField(theme, QStringLiteral("Amount paid now"), content);
    m_amount->setObjectName(QStringLiteral("purchasePaymentAmount"));
    m_amount->lineEdit()->setObjectName(QStringLiteral("purchasePaymentAmount"));
    m_amount->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(m_amount->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString &text) { m_controller->setPaymentAmount(text); });
    layout->addWidget(m_amount);
    return card(theme, QStringLiteral("Payment"), content, parent);
}

QWidget *PurchaseEntryScreen::buildNotesCard(QWidget *parent)
{
    const AppTheme &theme = AppTheme::current();
    QVBoxLayout *layout = nullptr;
    QWidget *content = column(parent, layout);
    layout->addWidget(createLabel(QStringLiteral("Notes (optional)"), theme, {.role = AppTheme::LabelMedium}, content));
    m_notes = new QPlainTextEdit(content);
    m_notes->setObjectName(QStringLiteral("notes"));
    m_notes->setAccessibleName(QStringLiteral("Notes (optional)"));
    m_notes->setTabChangesFocus(true);
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 2 + 20);
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        if (m_notes->toPlainText() != m_controller->notes().value_or(QString()))
            m_controller->setNotes(m_notes->toPlainText());
    });
    layout->addWidget(m_notes);
    return card(theme, QStringLiteral("Notes"), content, parent);
}

QWidget *PurchaseEntryScreen::buildReasonCard(QWidget *parent)
{
    const AppTheme &theme = AppTheme::current();
    auto *reason = new QLineEdit(parent);
    reason->setObjectName(QStringLiteral("editReason"));
    reason->setAccessibleName(QStringLiteral("Reason for this edit"));
    connect(reason, &QLineEdit::textChanged, this, [this](const QString &text) { m_controller->setEditReason(text); });
    return card(theme, QStringLiteral("Reason for this edit"), reason, parent);
}

QWidget *PurchaseEntryScreen::buildTotalCard(QWidget *parent)
{
    const AppTheme &theme = AppTheme::current();
    QVBoxLayout *layout = nullptr;
    QWidget *content = column(parent, layout);
    m_totals = new PurchaseTotalsView(theme, content);
    layout->addWidget(m_totals);
    m_error = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, content);
    m_error->setObjectName(QStringLiteral("purchaseError"));
    m_error->hide();
    layout->addWidget(m_error);
    m_save = new BusyButton(m_purchase ? QStringLiteral("Save changes") : QStringLiteral("Save purchase"),
                            theme.colors().onPrimary, content);
    m_save->setObjectName(QStringLiteral("savePurchase"));
    m_saveGuard = new SubmitGuard(this, {m_save});
    connect(m_save, &QPushButton::clicked, this, [this] { (void)save(); });
    layout->addWidget(m_save);
    return card(theme, QStringLiteral("Total"), content, parent);
}

void PurchaseEntryScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_groups)
        arrangeGroups();
}

bool PurchaseEntryScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::Resize)
        m_searchSpinner->move(m_search->width() - spinnerInset - spinnerSize, (m_search->height() - spinnerSize) / 2);
    return QWidget::eventFilter(watched, event);
}

void PurchaseEntryScreen::arrangeGroups()
{
    // The page's width less its insets is the column's.
    const bool sideBySide = width() - 2 * pageInset >= kSideBySideWidth;
    if (sideBySide == m_sideBySide && m_groups->direction() == (sideBySide ? QBoxLayout::LeftToRight
                                                                            : QBoxLayout::TopToBottom))
        return;
    m_sideBySide = sideBySide;
    m_groups->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_rightGroup->setMinimumWidth(sideBySide ? kRightGroupWidth : 0);
    m_rightGroup->setMaximumWidth(sideBySide ? kRightGroupWidth : QWIDGETSIZE_MAX);
}

QLabel *PurchaseEntryScreen::createRowText() const
{
    return m_footerOffered ? m_footerText : nullptr;
}

QList<PurchaseCartRow *> PurchaseEntryScreen::cartRows() const
{
    QList<PurchaseCartRow *> rows;
    for (const QString &productId : m_rowOrder)
        rows.append(m_rows.value(productId));
    return rows;
}

int PurchaseEntryScreen::indexOf(const QString &productId) const
{
    const QList<PurchaseCartLine> &cart = m_controller->cart();
    for (int i = 0; i < cart.size(); ++i) {
        if (cart.at(i).productId == productId)
            return i;
    }
    return -1;
}

void PurchaseEntryScreen::refresh()
{
    const PurchaseEntryController &controller = *m_controller;
    takeLoadedFields();
    if (m_supplierPicker->selected() != controller.supplier())
        m_supplierPicker->setSelected(controller.supplier());
    m_phone->setValue(controller.supplierPhone());
    m_gstin->setValue(controller.supplierGstin().value_or(QString()));
    m_date->setText(shortDateText(controller.purchaseDate()));
    refreshSearch();
    refreshCart();
    refreshPayment();
    m_totals->setFigures(controller.preview(), controller.estimatedGrandTotal(), controller.isPreviewLoading());
    const std::optional<QString> error = controller.errorMessage();
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    m_save->setBusy(controller.isSaving());
    m_save->setAllowed(m_canManage);
}

void PurchaseEntryScreen::takeLoadedFields()
{
    // Fields the user types into keep their own text; an edit's values land in them once loaded.
    if (m_loadedFieldsTaken)
        return;
    m_loadedFieldsTaken = true;
    const PurchaseEntryController &controller = *m_controller;
    m_reference->setText(controller.referenceNumber());
    m_notes->setPlainText(controller.notes().value_or(QString()));
    // A supplier kept by name only starts as the picker's text, so what is sent is what is seen.
    if (!controller.supplier() && !controller.supplierName().isEmpty())
        m_supplierPicker->setQueryText(controller.supplierName());
}

void PurchaseEntryScreen::refreshSearch()
{
    const PurchaseEntryController &controller = *m_controller;
    m_searchSpinner->setVisible(controller.isSearching());
    const QList<Product> results = controller.searchResults();
    QList<QString> shown;
    for (const Product &product : results)
        shown.append(product.id);
    if (shown != m_shownResults) {
        m_shownResults = shown;
        m_dropdown->setResults(int(results.size()), [this, results](int index) -> QWidget * {
        const AppTheme &theme = AppTheme::current();
        auto *row = new QWidget;
        auto *layout = new QVBoxLayout(row);
        layout->setContentsMargins(12, 6, 12, 6);
        layout->setSpacing(0);
        layout->addWidget(createLabel(results.at(index).name, theme, {.role = AppTheme::BodyMedium}, row));
        layout->addWidget(createLabel(QStringLiteral("Last purchase rate: ") + formatMoney(results.at(index).purchasePrice),
                                      theme, {.role = AppTheme::BodySmall, .color = TextColor::Muted}, row));
        return row;
    });
    }
    const QString query = m_search->text().trimmed();
    // Only a search that answered with nothing offers to create: never one still running or failed.
    const bool offer = !query.isEmpty() && results.isEmpty() && !controller.isSearching()
                       && controller.answeredQuery() == query;
    if (offer != m_footerOffered || (offer && m_footerText->text().indexOf(query) < 0)) {
        m_footerOffered = offer;
        m_footerText = nullptr;
        QWidget *footer = nullptr;
        if (offer) {
            const AppTheme &theme = AppTheme::current();
            footer = new QWidget;
            auto *row = new QHBoxLayout(footer);
            row->setContentsMargins(12, 8, 12, 8);
            row->setSpacing(8);
            auto *icon = new QLabel(footer);
            icon->setPixmap(AppIcons::pixmap(QStringLiteral("add"), 20, theme.colors().primary, AppIcons::Style::Filled,
                                             devicePixelRatioF()));
            row->addWidget(icon);
            m_footerText = createLabel(QStringLiteral("No matches — create \"%1\" as a new product").arg(query), theme,
                                       {.role = AppTheme::BodyMedium, .color = TextColor::Primary}, footer);
            m_footerText->setObjectName(QStringLiteral("createProductRow"));
            row->addWidget(m_footerText, 1);
        }
        m_dropdown->setFooter(footer);
    }
    m_dropdown->setShowResults(!results.isEmpty() || offer);
}

void PurchaseEntryScreen::refreshCart()
{
    const PurchaseEntryController &controller = *m_controller;
    const QList<PurchaseCartLine> &cart = controller.cart();
    QList<QString> order;
    order.reserve(cart.size());
    for (const PurchaseCartLine &line : cart)
        order.append(line.productId);
    if (order != m_rowOrder) {
        // Rows follow their lines: a removed line takes its row, the others keep theirs.
        for (auto it = m_rows.begin(); it != m_rows.end();) {
            m_cartLayout->removeWidget(it.value());
            if (!order.contains(it.key())) {
                // Its own remove button may be what asked: let that click finish first.
                it.value()->hide();
                it.value()->deleteLater();
                it = m_rows.erase(it);
            } else {
                ++it;
            }
        }
        for (const PurchaseCartLine &line : cart) {
            PurchaseCartRow *row = m_rows.value(line.productId);
            if (!row) {
                row = new PurchaseCartRow(AppTheme::current(), line);
                const QString productId = line.productId;
                connect(row, &PurchaseCartRow::fieldEdited, this,
                        [this, productId](PurchaseLineField field, const QString &text) {
                            m_controller->updateLineField(indexOf(productId), field, text);
                        });
                connect(row, &PurchaseCartRow::removeRequested, this,
                        [this, productId] { m_controller->removeFromCart(indexOf(productId)); });
                m_rows.insert(productId, row);
            }
            m_cartLayout->addWidget(row);
        }
        m_rowOrder = order;
    }
    for (const PurchaseCartLine &line : cart)
        m_rows.value(line.productId)->showLine(line, controller);
    m_emptyCart->setVisible(cart.isEmpty());
    m_cartScroll->setVisible(!cart.isEmpty());
    const QWidget *rows = m_cartScroll->widget();
    const int barHeight =
        rows->sizeHint().width() > m_cartScroll->viewport()->width() ? m_cartScroll->horizontalScrollBar()->sizeHint().height() : 0;
    m_cartScroll->setFixedHeight(rows->sizeHint().height() + barHeight);
}

void PurchaseEntryScreen::refreshPayment()
{
    const PurchaseEntryController &controller = *m_controller;
    const QList<Account> &accounts = controller.accounts();
    if (m_account->count() != accounts.size() + 1) {
        const QSignalBlocker blocker(m_account);
        m_account->clear();
        m_account->addItem(QStringLiteral("None (fully due)"));
        for (const Account &account : accounts)
            m_account->addItem(account.name, account.id);
    }
    const std::optional<QString> chosen = controller.paymentAccountId();
    const int index = chosen ? m_account->findData(*chosen) : 0;
    if (m_account->currentIndex() != std::max(index, 0)) {
        const QSignalBlocker blocker(m_account);
        m_account->setCurrentIndex(std::max(index, 0));
    }

    const bool recorded = controller.keepsRecordedPayments();
    // A failed account load is not "no accounts": the card says so and keeps the loaded payment.
    m_paymentNote->setText(controller.accountsFailed() ? QStringLiteral("Could not load the accounts.") : QString());
    m_paymentNote->setVisible(controller.accountsFailed());
    m_account->setVisible(!controller.accountsFailed() && !recorded);
    if (recorded) {
        QStringList lines;
        for (const PurchasePayment &payment : controller.purchase()->payments) {
            QString name = payment.accountId;
            for (const Account &account : accounts) {
                if (account.id == payment.accountId)
                    name = account.name;
            }
            lines.append(name + QStringLiteral(": ") + formatMoney(payment.amount));
        }
        m_recordedPayments->setText(QStringLiteral("Paid so far, kept as recorded:\n") + lines.join(QLatin1Char('\n')));
    }
    m_recordedPayments->setVisible(recorded);
    m_amount->setVisible(!recorded);
    m_amount->setEnabled(chosen.has_value() && !controller.accountsFailed());
    m_amount->setErrorText(controller.isPaymentAmountUnreadable() ? QStringLiteral("Not a number.") : QString());
    if (controller.paymentAmountAuto() || m_amount->text().isEmpty()) {
        const std::optional<double> amount = controller.paymentAmount();
        const QString text = amount ? formatDecimal(*amount, 2) : QString();
        if (m_amount->text() != text && !controller.isPaymentAmountUnreadable())
            setTextUnlessFocused(m_amount->lineEdit(), text);
    }
}

QCoro::Task<> PurchaseEntryScreen::searchProducts(QString text)
{
    try {
        co_await m_controller->searchProducts(text);
    } catch (...) {
        // The controller keeps its own error; nothing else can fail here.
    }
}

QCoro::Task<> PurchaseEntryScreen::createSearchedProduct()
{
    QPointer<PurchaseEntryScreen> guard(this);
    try {
        const QString name = m_search->text().trimmed();
        const std::optional<NewProductPrice> prices = co_await askNewProductPrice(this, name);
        if (!guard || !prices)
            co_return;
        const bool created = co_await m_controller->createProduct(name, prices->purchasePrice, prices->sellingPrice);
        if (guard && created)
            m_search->clear();
    } catch (...) {
        if (guard)
            ::showSnackBar(this, userErrorText(std::current_exception()));
    }
}

QCoro::Task<> PurchaseEntryScreen::pickDate()
{
    QPointer<PurchaseEntryScreen> guard(this);
    try {
        const QDate first(2020, 1, 1);
        const QDate today = todayIst(m_clock);
        const QDate held = m_controller->purchaseDate();
        const std::optional<QDate> picked = co_await showIstDatePicker(this, first, today, held);
        if (guard && picked)
            m_controller->setPurchaseDate(*picked);
    } catch (...) {
        if (guard)
            ::showSnackBar(this, userErrorText(std::current_exception()));
    }
}

QCoro::Task<> PurchaseEntryScreen::save()
{
    QPointer<PurchaseEntryScreen> guard(this);
    std::optional<Purchase> saved;
    const auto submit = [this, &saved]() -> QCoro::Task<> { saved = co_await m_controller->submit(); };
    try {
        co_await m_saveGuard->run(submit);
    } catch (...) {
        // submit never raises; its failures are the form's error.
    }
    if (guard && saved)
        Navigator::popRoute(this, QVariant::fromValue(*saved));
}

QCoro::Task<std::optional<Purchase>> openPurchaseEntryScreen(const QWidget *context, std::optional<Purchase> purchase,
                                                             QString baseUrl, Clock &clock)
{
    OrganizationController &organization = OrganizationScope::of(context);
    auto *page = new OrganizationScope(organization, new PurchaseEntryScreen(std::move(purchase), std::move(baseUrl), clock));
    const Navigator::Result result = co_await pushPage(context, page);
    if (!result || !result->canConvert<Purchase>())
        co_return std::nullopt;
    co_return result->value<Purchase>();
}

#include "moc_purchase_entry_screen.cpp"
