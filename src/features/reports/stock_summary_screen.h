#pragma once

#include "features/reports/report_screen_frame.h"

#include <QList>

class QLabel;
class ReportStatCard;
class ReportTable;
class StockSummaryController;

// Every product's stock now: the totals on cards (the low and negative counts only when there are
// any, in the error colour), then the products with their warning flags.
class StockSummaryScreen : public ReportScreenFrame {
    Q_OBJECT
public:
    explicit StockSummaryScreen(const StoreSession &session, QWidget *parent = nullptr);

    StockSummaryController *stockSummaryController() const;
    // In order: products, quantity, value at cost, at selling price, low stock, negative stock.
    const QList<ReportStatCard *> &cards() const { return m_cards; }
    QLabel *heading() const { return m_heading; }
    ReportTable *table() const { return m_table; }

protected:
    ReportController *makeController(ApiClient api, AuthController &auth, Clock &clock) override;
    QWidget *buildBody(const AppTheme &theme) override;
    void refreshBody() override;
    std::function<QByteArray()> pdfBuild() const override;
    std::optional<std::pair<QDateTime, QDateTime>> heldPeriod() const override;

private:
    QList<ReportStatCard *> m_cards;
    QLabel *m_heading = nullptr;
    ReportTable *m_table = nullptr;
};
