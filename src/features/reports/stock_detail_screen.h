#pragma once

#include "core/products/product_models.h"
#include "core/reports/inventory_report_models.h"
#include "features/reports/report_screen_frame.h"
#include "features/reports/report_table_model.h"

class QComboBox;
class QLabel;
class ReportTable;
class StockDetailController;

// The stock movements of a period, of every product or of the one chosen in the drop-down under
// the period selector; the period's total in and out over the movements. The drop-down's text
// searches the products as it is typed.
class StockDetailScreen : public ReportScreenFrame {
    Q_OBJECT
public:
    explicit StockDetailScreen(const StoreSession &session, QWidget *parent = nullptr);

    // The words for a movement's reason; a code the screen does not know is shown as sent.
    static QString reasonLabel(const QString &code);
    // The movements as the table shows them.
    static QList<ReportRow> movementRows(const QList<StockLedgerRow> &rows);

    StockDetailController *stockDetailController() const;
    QComboBox *productFilter() const { return m_filter; }
    QLabel *productsFailedLine() const { return m_productsFailed; }
    QLabel *totalIn() const { return m_totalIn; }
    QLabel *totalOut() const { return m_totalOut; }
    ReportTable *table() const { return m_table; }

protected:
    ReportController *makeController(ApiClient api, AuthController &auth, Clock &clock) override;
    void start() override;
    QWidget *buildBelowSelector(const AppTheme &theme) override;
    QWidget *buildBody(const AppTheme &theme) override;
    void refreshBody() override;
    std::function<QByteArray()> pdfBuild() const override;
    std::optional<std::pair<QDateTime, QDateTime>> heldPeriod() const override;

private:
    void refreshFilter();
    void refillFilter(const QList<Product> &products);

    QComboBox *m_filter = nullptr;
    QLabel *m_productsFailed = nullptr;
    // The text is the user's own search, not a chosen entry's name.
    bool m_typed = false;
    // The chosen entry's name, empty for "All products": what the field shows when not searching.
    QString m_chosenText;
    QLabel *m_totalIn = nullptr;
    QLabel *m_totalOut = nullptr;
    ReportTable *m_table = nullptr;
    const void *m_shownRows = nullptr;
};
