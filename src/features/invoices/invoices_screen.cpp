#include "features/invoices/invoices_screen.h"

#include "core/invoices/invoices_controller.h"
#include "core/session/store_session.h"
#include "features/invoices/invoice_document_delegate.h"
#include "features/invoices/invoice_document_list_model.h"
#include "features/invoices/invoice_document_printer.h"
#include "features/invoices/invoice_type_style.h"
#include "features/invoices/invoices_summary_tile.h"
#include "features/shared/report_period_selector.h"
#include "features/shared/report_stat_tile.h"
#include "platform/ui/flow_layout.h"
#include "ui/layout/circular_progress_indicator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/label_factory.h"
#include "ui/widgets/chip_group.h"
#include "ui/widgets/retry_button.h"
#include "ui/widgets/scrollable_page.h"
#include "ui/widgets/search_field.h"
#include "ui/widgets/varomint_native_ad.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace {

// The chips in their order: label and the type each narrows to (none for all).
const QList<std::pair<QString, std::optional<QString>>> &invoiceTypeChips()
{
    static const QList<std::pair<QString, std::optional<QString>>> chips{
        {QStringLiteral("All"), std::nullopt},
        {QStringLiteral("Sales"), InvoiceDocument::sale},
        {QStringLiteral("Purchases"), InvoiceDocument::purchase},
        {QStringLiteral("Sale Return"), InvoiceDocument::saleReturn},
        {QStringLiteral("Purchase Return"), InvoiceDocument::purchaseReturn},
    };
    return chips;
}

} // namespace

InvoicesScreen::InvoicesScreen(const StoreSession &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("invoicesScreen"));
}

void InvoicesScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_controller)
        initialize();
}

void InvoicesScreen::initialize()
{
    const AppTheme &theme = AppTheme::current();
    m_controller = new InvoicesController(m_session.repository<InvoicesRepository>(), m_session.auth(),
                                          m_session.clock(), this);
    m_printer = new InvoiceDocumentPrinter(this, m_session);

    QWidget *content = makeScrollablePage(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader(theme, content));

    m_firstLoad = new QWidget(content);
    m_firstLoad->setObjectName(QStringLiteral("invoicesFirstLoad"));
    auto *firstLoadLayout = new QVBoxLayout(m_firstLoad);
    firstLoadLayout->setContentsMargins(24, 48, 24, 48);
    firstLoadLayout->addWidget(new CircularProgressIndicator(theme.colors().primary, m_firstLoad), 0, Qt::AlignCenter);
    column->addWidget(m_firstLoad, 1);
    m_failed = buildFailed(theme, content);
    column->addWidget(m_failed, 1);
    m_register = buildRegister(theme, content);
    column->addWidget(m_register, 1);

    m_ringTurn = new QTimer(this);
    m_ringTurn->setInterval(40);
    connect(m_ringTurn, &QTimer::timeout, m_list->viewport(), qOverload<>(&QWidget::update));
    connect(m_controller, &InvoicesController::changed, this, &InvoicesScreen::refresh);
    connect(m_printer, &InvoiceDocumentPrinter::changed, this, &InvoicesScreen::refreshPrinting);
    refresh();
    (void)m_controller->load();
}

QWidget *InvoicesScreen::buildHeader(const AppTheme &theme, QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *layout = new QVBoxLayout(header);
    layout->setContentsMargins(24, 24, 24, 0);
    layout->setSpacing(0);
    QLabel *title = createLabel(QStringLiteral("Invoices"), theme, {.role = AppTheme::HeadlineMedium}, header);
    title->setObjectName(QStringLiteral("invoicesTitle"));
    title->setAccessibleName(QStringLiteral("Invoices"));
    layout->addWidget(title);
    layout->addSpacing(8);
    using Type = ReportPeriodType;
    m_selector = new ReportPeriodSelector(theme, m_session.clock(),
                                          {Type::day, Type::month, Type::year, Type::financialYear, Type::custom},
                                          reportPeriodCallbacksOf(m_controller), header);
    layout->addWidget(m_selector);
    layout->addSpacing(24);
    layout->addWidget(new VaromintNativeAd(header));
    layout->addSpacing(24);
    return header;
}

QWidget *InvoicesScreen::buildFailed(const AppTheme &theme, QWidget *parent)
{
    auto *failed = new QWidget(parent);
    failed->setObjectName(QStringLiteral("invoicesFailed"));
    auto *layout = new QVBoxLayout(failed);
    layout->setContentsMargins(24, 48, 24, 48);
    layout->setSpacing(16);
    layout->addStretch(1);
    m_failedText = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, failed);
    m_failedText->setObjectName(QStringLiteral("invoicesError"));
    m_failedText->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_failedText);
    QPushButton *retry = createRetryButton(QStringLiteral("invoicesRetry"), failed);
    connect(retry, &QPushButton::clicked, this, [this] { (void)m_controller->load(); });
    layout->addWidget(retry, 0, Qt::AlignCenter);
    layout->addStretch(1);
    return failed;
}

QWidget *InvoicesScreen::buildRegister(const AppTheme &theme, QWidget *parent)
{
    auto *shown = new QWidget(parent);
    shown->setObjectName(QStringLiteral("invoicesRegister"));
    auto *layout = new QVBoxLayout(shown);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(0);
    layout->addWidget(buildSummary(theme, shown));
    layout->addSpacing(32);
    layout->addWidget(buildFilters(theme, shown));
    layout->addSpacing(16);
    m_reloadError = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, shown);
    m_reloadError->setObjectName(QStringLiteral("invoicesReloadError"));
    layout->addWidget(m_reloadError);
    layout->addWidget(buildEmpty(theme, shown));
    m_model = new InvoiceDocumentListModel(theme, this);
    m_delegate = new InvoiceDocumentDelegate(theme, this);
    m_list = InvoiceDocumentDelegate::createList(m_model, m_delegate, shown);
    connect(m_delegate, &InvoiceDocumentDelegate::printRequested, this, &InvoicesScreen::printRow);
    layout->addWidget(m_list);
    layout->addStretch(1);
    return shown;
}

QWidget *InvoicesScreen::buildSummary(const AppTheme &theme, QWidget *parent)
{
    auto *summary = new QWidget(parent);
    summary->setObjectName(QStringLiteral("invoicesSummary"));
    auto *flow = new FlowLayout(summary, 16, 16);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto &[label, type] : std::initializer_list<std::pair<QString, QString>>{
             {QStringLiteral("Sales"), InvoiceDocument::sale},
             {QStringLiteral("Purchases"), InvoiceDocument::purchase},
             {QStringLiteral("Sale Returns"), InvoiceDocument::saleReturn},
             {QStringLiteral("Purchase Returns"), InvoiceDocument::purchaseReturn}}) {
        auto *tile = new InvoicesSummaryTile(theme, label, InvoiceTypeStyle::of(type, theme).color, summary);
        flow->addWidget(tile);
        m_tiles << tile;
    }
    return summary;
}

QWidget *InvoicesScreen::buildFilters(const AppTheme &theme, QWidget *parent)
{
    auto *filters = new QWidget(parent);
    auto *layout = new QVBoxLayout(filters);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_chips = new ChipGroup(QStringLiteral("Document type"), ChipGroup::Flow::Wraps, filters);
    m_chips->setObjectName(QStringLiteral("invoiceTypeChips"));
    for (const auto &[label, type] : invoiceTypeChips()) {
        QPushButton *chip = m_chips->addChip(label);
        chip->setObjectName(QStringLiteral("invoiceTypeChip"));
        // The chip shows the controller's choice; a tap asks for its type, the chosen one too.
        connect(chip, &QPushButton::clicked, this, [this, type = type] { m_controller->setTypeFilter(type); });
    }
    layout->addWidget(m_chips);
    m_search = new SearchField(theme, QStringLiteral("Search by number or party name"),
                               QStringLiteral("invoiceSearchField"), filters);
    m_search->setMaximumWidth(420);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { m_controller->setSearchQuery(text); });
    layout->addWidget(m_search);
    return filters;
}

const QList<QPushButton *> &InvoicesScreen::typeChips() const
{
    return m_chips->chips();
}

QWidget *InvoicesScreen::buildEmpty(const AppTheme &theme, QWidget *parent)
{
    m_empty = new QWidget(parent);
    m_empty->setObjectName(QStringLiteral("invoicesEmpty"));
    auto *layout = new QVBoxLayout(m_empty);
    layout->setContentsMargins(0, 32, 0, 32);
    layout->setSpacing(16);
    auto *icon = new QLabel(m_empty);
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("receipt_long"), 40, theme.colors().primary,
                                     AppIcons::Style::Outlined, devicePixelRatioF()));
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    QLabel *text = createLabel(QStringLiteral("No invoices in this period"), theme, {.role = AppTheme::TitleMedium},
                               m_empty);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    return m_empty;
}

void InvoicesScreen::refresh()
{
    const InvoicesController &c = *m_controller;
    m_selector->setSelection(c.period());
    const std::optional<InvoicesReport> &report = c.report();
    m_firstLoad->setVisible(!report && c.isLoading());
    m_failed->setVisible(!report && !c.isLoading());
    m_failedText->setText(c.error().value_or(InvoicesController::loadFailureText));
    m_register->setVisible(report.has_value());
    int checkedType = -1;
    for (qsizetype i = 0; i < invoiceTypeChips().size(); ++i) {
        if (invoiceTypeChips().at(i).second == c.typeFilter())
            checkedType = int(i);
    }
    m_chips->setCheckedIndex(checkedType);
    m_reloadError->setVisible(report && c.error());
    m_reloadError->setText(c.error().value_or(QString()));
    if (!report)
        return;
    const InvoicesSummary &s = report->summary;
    m_tiles.at(0)->setFigures(s.salesCount, s.salesAmount);
    m_tiles.at(1)->setFigures(s.purchasesCount, s.purchasesAmount);
    m_tiles.at(2)->setFigures(s.saleReturnsCount, s.saleReturnsAmount);
    m_tiles.at(3)->setFigures(s.purchaseReturnsCount, s.purchaseReturnsAmount);
    // A reload in flight or a failed one leaves the rows as they are.
    if (c.isLoading() || c.error())
        return;
    m_model->setDocuments(report->documents);
    m_model->setPrinting(m_printer->printingIds());
    InvoiceDocumentDelegate::fitHeight(m_list);
    m_empty->setVisible(report->documents.isEmpty());
    m_list->setVisible(!report->documents.isEmpty());
}

void InvoicesScreen::refreshPrinting()
{
    const QSet<QString> &ids = m_printer->printingIds();
    m_model->setPrinting(ids);
    if (ids.isEmpty())
        m_ringTurn->stop();
    else if (!m_ringTurn->isActive())
        m_ringTurn->start();
}

void InvoicesScreen::printRow(int row)
{
    if (row < 0 || row >= m_model->documents().size())
        return;
    (void)m_printer->print(m_model->documents().at(row));
}

#include "moc_invoices_screen.cpp"
