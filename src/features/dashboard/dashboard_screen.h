#pragma once

#include <QList>
#include <QWidget>

#include <qcorotask.h>

class AppCard;
class BusyButton;
class DashboardController;
class DashboardStatGrid;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class RecentBillRow;
class WidgetRowKeys;
class ReportDonutRow;
class SalesTrendChart;
class SpokenStatus;
class StoreSession;

// The home screen: the quick actions the member's rights allow, this month's sales against last
// month's, this month's receipts and the balances by account, eight stat cards and the latest
// bills. A spinner until the first summary arrives, the error with "Retry" when it fails; once
// figures are shown, "Refresh" and F5 load again, and a failed reload says so above the figures
// it keeps.
class DashboardScreen : public QWidget {
    Q_OBJECT
public:
    explicit DashboardScreen(const StoreSession &session, QWidget *parent = nullptr);

    DashboardController *controller() const { return m_controller; }
    QPushButton *createBillButton() const { return m_createBill; }
    QPushButton *newQuotationButton() const { return m_newQuotation; }
    QPushButton *productsButton() const { return m_products; }
    BusyButton *refreshButton() const { return m_refresh; }
    SalesTrendChart *salesChart() const { return m_salesChart; }
    ReportDonutRow *donuts() const { return m_donuts; }
    DashboardStatGrid *statGrid() const { return m_stats; }
    const QList<RecentBillRow *> &recentBillRows() const { return m_billRows; }

private:
    void buildLoading();
    void buildFailed();
    void buildClosed();
    // The member may view the dashboard.
    bool isOpen() const;
    void buildFigures();
    QWidget *buildHeading(QWidget *parent);
    QWidget *buildQuickActions(QWidget *parent);
    void refresh();
    void refreshQuickActions();
    void showFigures();
    void showRecentBills();
    void startLoad();
    QCoro::Task<> openQuickAction(int action);
    void openInvoice(const QString &billId);

    const StoreSession &m_session;
    DashboardController *m_controller;
    QStackedWidget *m_faces = nullptr;
    SpokenStatus *m_closed = nullptr;
    QLabel *m_failedText = nullptr;
    BusyButton *m_refresh = nullptr;
    QWidget *m_reloadFailed = nullptr;
    QLabel *m_reloadFailedText = nullptr;
    QPushButton *m_createBill = nullptr;
    QPushButton *m_newQuotation = nullptr;
    QPushButton *m_products = nullptr;
    SalesTrendChart *m_salesChart = nullptr;
    ReportDonutRow *m_donuts = nullptr;
    DashboardStatGrid *m_stats = nullptr;
    QVBoxLayout *m_billsColumn = nullptr;
    QList<RecentBillRow *> m_billRows;
    WidgetRowKeys *m_billKeys = nullptr;
    QWidget *m_noBills = nullptr;
};
