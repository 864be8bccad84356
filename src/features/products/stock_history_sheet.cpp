#include "features/products/stock_history_sheet.h"

#include "core/auth/auth_controller.h"
#include "core/common/code_label.h"
#include "core/common/date_text.h"
#include "core/common/ist_time.h"
#include "ui/widgets/label_factory.h"
#include "core/common/input_limits.h"
#include "core/common/number_format.h"
#include "core/common/user_error_text.h"
#include "ui/layout/circular_progress_indicator.h"
#include "core/permissions/permission_map.h"
#include "core/session/store_session.h"
#include "core/tax/tax_repository.h"
#include "features/products/product_tax_line.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/alert_label.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/busy_button.h"
#include "ui/widgets/submit_guard.h"
#include "ui/widgets/unsaved_input_guard.h"
#include "ui/shell/organization_scope.h"
#include "platform/ui/navigator.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedLayout>

#include <cmath>

namespace {

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;")
                            .arg(AppTheme::current().colors().divider.name(QColor::HexArgb)));
    return line;
}

} // namespace

StockHistorySheet::StockHistorySheet(const StoreSession &session, Product product, QList<Category> categoryTree,
                                     std::function<void()> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_product(std::move(product))
    , m_onChanged(std::move(onChanged))
    , m_repository(session.repository<ProductRepository>())
    , m_auth(&session.auth())
    , m_canManage(session.permissions().canManage(PermissionModule::Products))
{
    setObjectName(QStringLiteral("stockHistorySheet"));
    const AppTheme &theme = AppTheme::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);

    QLabel *title = createLabel(QStringLiteral("Stock history — ") + m_product.name, theme,
                                {AppTheme::HeadlineSmall, TextColor::Role, false, false, true}, this);
    title->setObjectName(QStringLiteral("sheetTitle"));
    column->addWidget(title);
    column->addWidget(new ProductTaxLine(session.auth(), session.repository<TaxRepository>(),
                                         {m_product.id, m_product.categoryId, m_product.taxGroupId},
                                         std::move(categoryTree), theme, this));

    m_form = new QWidget(this);
    m_form->setObjectName(QStringLiteral("adjustmentForm"));
    auto *formColumn = new QVBoxLayout(m_form);
    formColumn->setContentsMargins(0, 0, 0, 0);
    formColumn->setSpacing(4);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    m_change = new AppTextField(theme, QStringLiteral("Change"), m_form);
    m_change->setObjectName(QStringLiteral("changeField"));
    m_change->setFixedWidth(100);
    m_reason = new AppTextField(theme, QStringLiteral("Reason (required)"), m_form);
    m_reason->setObjectName(QStringLiteral("reasonField"));
    m_apply = new BusyButton(QStringLiteral("Apply"), theme.colors().onPrimary, m_form);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    row->addWidget(m_change, 0, Qt::AlignTop);
    row->addWidget(m_reason, 1, Qt::AlignTop);
    row->addWidget(m_apply, 0, Qt::AlignTop);
    formColumn->addLayout(row);
    const QString hint = QStringLiteral("Positive to increase stock, negative to decrease (e.g. recount, damage, loss).");
    formColumn->addWidget(createLabel(hint, theme, {AppTheme::BodySmall, TextColor::Muted}, m_form));
    // Heard with the field it explains.
    m_change->setDescription(hint);
    column->addWidget(m_form);
    m_submit = new SubmitGuard(m_form, {m_apply});
    new UnsavedInputGuard(m_form);

    m_errorLabel = new AlertLabel(theme, AppTheme::BodyMedium, this);
    m_errorLabel->setObjectName(QStringLiteral("sheetError"));
    column->addWidget(m_errorLabel);
    column->addWidget(divider(this));

    auto *history = new QWidget(this);
    m_history = new QStackedLayout(history);
    m_spinner = new QWidget(history);
    auto *spinnerLayout = new QVBoxLayout(m_spinner);
    spinnerLayout->addWidget(new CircularProgressIndicator(theme.colors().primary, m_spinner), 0, Qt::AlignCenter);
    m_empty = createLabel(QStringLiteral("No stock changes recorded yet."), theme,
                          {AppTheme::BodyMedium, TextColor::Muted}, history);
    m_empty->setObjectName(QStringLiteral("emptyHistory"));
    m_empty->setAlignment(Qt::AlignCenter);
    auto *scroll = new QScrollArea(history);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_rows = new QWidget;
    m_rows->setObjectName(QStringLiteral("historyRows"));
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_rowsLayout->addStretch();
    scroll->setWidget(m_rows);
    m_history->addWidget(m_spinner);
    m_history->addWidget(m_empty);
    m_history->addWidget(scroll);
    column->addWidget(history, 1);

    connect(m_apply, &QPushButton::clicked, this, [this] { (void)apply(); });
    connect(m_reason->lineEdit(), &QLineEdit::returnPressed, this, [this] { (void)apply(); });
    connect(m_change->lineEdit(), &QLineEdit::textEdited, this, [this] { m_change->setErrorText(QString()); });
    connect(m_reason->lineEdit(), &QLineEdit::textEdited, this, [this] { m_reason->setErrorText(QString()); });
    refresh();
}

QString StockHistorySheet::changeText(const StockLedgerEntry &entry)
{
    const QString sign = entry.change > 0 ? QStringLiteral("+") : QString();
    return sign + formatQuantity(entry.change) + QStringLiteral(" (now ") + formatQuantity(entry.resultingQty) +
           QLatin1Char(')');
}

QString StockHistorySheet::reasonText(const StockLedgerEntry &entry)
{
    if (entry.note && !entry.note->isEmpty())
        return codeLabel(entry.reason) + QStringLiteral(" · ") + *entry.note;
    return codeLabel(entry.reason);
}

QString StockHistorySheet::dateText(const StockLedgerEntry &entry)
{
    return paddedDateText(istDate(entry.createdAt));
}

void StockHistorySheet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    refresh();
    (void)load();
}

QCoro::Task<> StockHistorySheet::load()
{
    QPointer<StockHistorySheet> guard(this);
    const RequestGeneration::Token generation = m_loads.next();
    const ProductRepository repository = m_repository;
    const QString productId = m_product.id;
    m_loading = true;
    refresh();
    try {
        if (!m_auth)
            co_return;
        const auto listLedger = [repository, productId](QString token) {
            return repository.listStockLedger(token, productId);
        };
        const QList<StockLedgerEntry> entries = co_await m_auth->authorizedRequest(listLedger);
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        m_entries = entries;
        m_error.reset();
        rebuildRows();
    } catch (...) {
        const QString message = userErrorText(std::current_exception(), QStringLiteral("Could not load stock history."));
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        m_error = message;
    }
    m_loading = false;
    refresh();
}

bool StockHistorySheet::validate()
{
    const QString change = m_change->text().trimmed();
    const std::optional<double> value = parseDecimal(change);
    if (!value)
        m_change->setErrorText(QStringLiteral("Number"));
    else if (*value == 0)
        m_change->setErrorText(QStringLiteral("≠ 0"));
    else // a change either way is a quantity of stock
        m_change->setErrorText(
            InputLimits::numberProblem(std::abs(*value), InputLimits::NumberKind::quantity).value_or(QString()));
    const QString reason = m_reason->text().trimmed();
    m_reason->setErrorText(reason.isEmpty()
                               ? QStringLiteral("Reason is required")
                               : InputLimits::textProblem(reason, InputLimits::TextKind::note).value_or(QString()));
    return !m_change->hasError() && !m_reason->hasError();
}

QCoro::Task<> StockHistorySheet::apply()
{
    if (!m_canManage || m_submit->isRunning())
        co_return;
    if (!validate()) {
        // The caret goes to the field that says why, which is heard with it.
        AppTextField::focusFirstError(m_form);
        co_return;
    }
    QPointer<StockHistorySheet> guard(this);
    const SubmitGuard::Action submit = [this] { return submitAdjustment(); };
    // submitAdjustment never throws; the guard keeps the sheet open and "Apply" busy meanwhile.
    co_await m_submit->run(submit);
    if (guard)
        refresh();
}

QCoro::Task<> StockHistorySheet::submitAdjustment()
{
    QPointer<StockHistorySheet> guard(this);
    const ProductRepository repository = m_repository;
    const QString productId = m_product.id;
    const double change = parseDecimal(m_change->text()).value_or(0);
    const QString note = m_reason->text().trimmed();
    const QString key = m_adjustKey.forAttempt();
    m_submitting = true;
    refresh();
    try {
        if (!m_auth)
            co_return;
        const auto adjust = [repository, productId, change, note, key](QString token) {
            return repository.adjustStock(token, productId, change, note, key);
        };
        const StockLedgerEntry made = co_await m_auth->authorizedRequest(adjust);
        if (!guard)
            co_return;
        m_adjustKey.settle();
        m_change->setText(QString());
        m_reason->setText(QString());
        if (m_onChanged)
            m_onChanged();
        co_await load();
        if (!guard)
            co_return;
        // Said once the history shows it, in the words of its row.
        showSnackBar(this, QStringLiteral("Stock adjusted: %1.").arg(changeText(made)));
    } catch (...) {
        const QString message = userErrorText(std::current_exception(), QStringLiteral("Adjustment failed."));
        if (!guard)
            co_return;
        m_error = message;
    }
    m_submitting = false;
    refresh();
}

void StockHistorySheet::rebuildRows()
{
    while (m_rowsLayout->count() > 1) {
        QLayoutItem *item = m_rowsLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
    const AppTheme &theme = AppTheme::current();
    const AppColorScheme &colors = theme.colors();
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const StockLedgerEntry &entry = m_entries.at(i);
        if (i > 0)
            m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, divider(m_rows));
        auto *row = new QWidget(m_rows);
        row->setObjectName(QStringLiteral("ledgerRow"));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(8, 6, 8, 6);
        layout->setSpacing(16);
        const bool up = entry.change > 0;
        auto *icon = new QLabel(row);
        icon->setPixmap(AppIcons::pixmap(up ? QStringLiteral("arrow_upward") : QStringLiteral("arrow_downward"), 20,
                                         up ? colors.primary : colors.error, AppIcons::Style::Rounded,
                                         devicePixelRatioF()));
        layout->addWidget(icon);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel *title = createLabel(changeText(entry), theme, {AppTheme::BodyLarge, TextColor::Role, false, false, false},
                                    row);
        title->setObjectName(QStringLiteral("ledgerChange"));
        QLabel *subtitle = createLabel(reasonText(entry), theme, {AppTheme::BodyMedium, TextColor::Muted}, row);
        subtitle->setObjectName(QStringLiteral("ledgerReason"));
        texts->addWidget(title);
        texts->addWidget(subtitle);
        layout->addLayout(texts, 1);
        QLabel *date = createLabel(dateText(entry), theme, {AppTheme::BodySmall, TextColor::Muted, false, false, false},
                                   row);
        date->setObjectName(QStringLiteral("ledgerDate"));
        layout->addWidget(date);
        m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, row);
    }
}

void StockHistorySheet::refresh()
{
    m_form->setVisible(m_canManage);
    m_errorLabel->setMessage(m_error.value_or(QString()));
    if (m_loading)
        m_history->setCurrentWidget(m_spinner);
    else if (m_entries.isEmpty())
        m_history->setCurrentWidget(m_empty);
    else
        m_history->setCurrentIndex(2);
}

QCoro::Task<> showStockHistorySheet(const QWidget *context, const StoreSession &session, Product product,
                                    QList<Category> categoryTree, std::function<void()> onChanged)
{
    auto *sheet = new StockHistorySheet(session, std::move(product), std::move(categoryTree), std::move(onChanged));
    auto *scope = new OrganizationScope(session.organization(), sheet);
    BottomSheetOptions options;
    options.initialFraction = 0.75;
    co_await showAppBottomSheet(context, scope, options);
}

#include "moc_stock_history_sheet.cpp"
