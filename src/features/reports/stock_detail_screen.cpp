#include "features/reports/stock_detail_screen.h"

#include "core/common/date_text.h"
#include "core/common/number_format.h"
#include "core/reports/stock_detail_controller.h"
#include "core/reports/stock_detail_pdf_builder.h"
#include "core/session/store_session.h"
#include "features/reports/report_table.h"
#include "platform/ui/flow_layout.h"
#include "ui/widgets/label_factory.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

ReportCell stockChangeCell(double change)
{
    const QString digits = formatQuantity(change);
    if (change < 0)
        return {.text = digits, .color = TextColor::Error};
    return {.text = change > 0 ? QStringLiteral("+") + digits : digits, .color = TextColor::Primary};
}

} // namespace

StockDetailScreen::StockDetailScreen(const StoreSession &session, QWidget *parent)
    : ReportScreenFrame(session,
                        {.allowedTypes = everyReportPeriodType,
                         .fileStem = QStringLiteral("stock-detail"),
                         .loadFailureText = QStringLiteral("Failed to load the stock detail report.")},
                        parent)
{
    setObjectName(QStringLiteral("stockDetailScreen"));
}

StockDetailController *StockDetailScreen::stockDetailController() const
{
    return static_cast<StockDetailController *>(controller());
}

ReportController *StockDetailScreen::makeController(ApiClient api, AuthController &auth, Clock &clock)
{
    return new StockDetailController(InventoryReportsRepository(api), ProductRepository(api), auth, clock, this);
}

void StockDetailScreen::start()
{
    (void)stockDetailController()->init();
}

QString StockDetailScreen::reasonLabel(const QString &code)
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("MANUAL_ADJUSTMENT"), QStringLiteral("Manual adjustment")},
        {QStringLiteral("SALE"), QStringLiteral("Sale")},
        {QStringLiteral("RETURN"), QStringLiteral("Return")},
        {QStringLiteral("BILL_EDIT_REVERSAL"), QStringLiteral("Bill edit reversal")},
        {QStringLiteral("PURCHASE"), QStringLiteral("Purchase")},
        {QStringLiteral("PURCHASE_EDIT_REVERSAL"), QStringLiteral("Purchase edit reversal")},
    };
    return labels.value(code, code);
}

QList<ReportRow> StockDetailScreen::movementRows(const QList<StockLedgerRow> &rows)
{
    QList<ReportRow> table;
    table.reserve(rows.size());
    for (const StockLedgerRow &row : rows) {
        table.append({{.text = istDateTimeText(row.createdAt)},
                      {.text = row.productName},
                      stockChangeCell(row.change),
                      {.text = formatQuantity(row.resultingQty)},
                      {.text = reasonLabel(row.reason)},
                      {.text = row.note.value_or(QString())}});
    }
    return table;
}

QWidget *StockDetailScreen::buildBelowSelector(const AppTheme &theme)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_filter = new QComboBox(row);
    m_filter->setObjectName(QStringLiteral("stockDetailProduct"));
    m_filter->setAccessibleName(QStringLiteral("Product"));
    m_filter->setPlaceholderText(QStringLiteral("All products"));
    m_filter->setMinimumWidth(280);
    m_filter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    layout->addWidget(m_filter);
    m_productsFailed = createLabel(QStringLiteral("Could not load the products."), theme,
                                   {.role = AppTheme::BodySmall, .color = TextColor::Error}, row);
    m_productsFailed->setObjectName(QStringLiteral("stockDetailProductsFailed"));
    m_productsFailed->hide();
    layout->addWidget(m_productsFailed, 0, Qt::AlignVCenter);
    // activated, not currentIndexChanged: only the user's choice reloads.
    connect(m_filter, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_filter->itemData(index);
        stockDetailController()->setProductFilter(id.isNull() ? std::nullopt : std::optional(id.toString()));
    });
    // The filter stands in every state of the body, so it follows the controller itself.
    connect(controller(), &ReportController::changed, this, [this] { refreshFilter(); });
    refreshFilter();
    return row;
}

void StockDetailScreen::refreshFilter()
{
    const StockDetailController &controller = *stockDetailController();
    const QList<Product> &products = controller.products();
    QSignalBlocker blocked(m_filter);
    if (m_filter->count() != products.size() + 1) {
        m_filter->clear();
        m_filter->addItem(QStringLiteral("All products"), QVariant());
        for (const Product &product : products)
            m_filter->addItem(product.name, product.id);
    }
    const std::optional<QString> &chosen = controller.selectedProductId();
    m_filter->setCurrentIndex(chosen ? m_filter->findData(*chosen) : 0);
    m_productsFailed->setVisible(controller.productsFailed());
}

QWidget *StockDetailScreen::buildBody(const AppTheme &theme)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // 24 px under the export row, of which the frame keeps 16.
    column->addSpacing(24 - 16);
    auto *totals = new QWidget(body);
    auto *wrap = new FlowLayout(totals, 24, 8);
    wrap->setContentsMargins(0, 0, 0, 0);
    m_totalIn = createLabel(QString(), theme, {.role = AppTheme::TitleSmall}, totals);
    m_totalIn->setObjectName(QStringLiteral("stockDetailTotalIn"));
    m_totalOut = createLabel(QString(), theme, {.role = AppTheme::TitleSmall}, totals);
    m_totalOut->setObjectName(QStringLiteral("stockDetailTotalOut"));
    wrap->addWidget(m_totalIn);
    wrap->addWidget(m_totalOut);
    column->addWidget(totals);
    column->addSpacing(24);
    m_table = new ReportTable(theme,
                              {{QStringLiteral("Date")},
                               {QStringLiteral("Product")},
                               {QStringLiteral("Change"), true},
                               {QStringLiteral("Resulting Qty"), true},
                               {QStringLiteral("Reason")},
                               {QStringLiteral("Note")}},
                              QStringLiteral("No stock movements in this period."), body);
    m_table->setObjectName(QStringLiteral("stockDetailTable"));
    m_table->view()->setAccessibleName(QStringLiteral("Stock movements"));
    column->addWidget(m_table);
    // 24 px above the ad, of which the frame keeps 16.
    column->addSpacing(24 - 16);
    return body;
}

void StockDetailScreen::refreshBody()
{
    const std::optional<StockDetailReport> &report = stockDetailController()->report();
    if (!report)
        return;
    m_totalIn->setText(QStringLiteral("Total In: ") + formatQuantity(report->totalIn));
    m_totalOut->setText(QStringLiteral("Total Out: ") + formatQuantity(report->totalOut));
    // The export flags notify too; the rows are laid out again only for a new reply.
    if (!report->rows.isEmpty() && report->rows.constData() == m_shownRows)
        return;
    m_shownRows = report->rows.constData();
    m_table->setRows(movementRows(report->rows));
}

std::function<QByteArray()> StockDetailScreen::pdfBuild() const
{
    return [report = *stockDetailController()->report()] { return buildStockDetailPdf(report); };
}

std::optional<std::pair<QDateTime, QDateTime>> StockDetailScreen::heldPeriod() const
{
    const std::optional<StockDetailReport> &report = stockDetailController()->report();
    if (!report)
        return std::nullopt;
    return std::pair(report->from, report->to);
}

#include "moc_stock_detail_screen.cpp"
