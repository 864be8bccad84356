#pragma once

#include "features/reports/report_screen_frame.h"

class GstLeftOutPanel;
class GstReportController;
class ReportNoteBox;
class ReportTable;

// The Basic GST report: GST collected on sales against GST paid on purchases head by head, then
// each side's rates and documents. A sales row opens the bill's invoice, a purchase row its page.
class GstReportScreen : public ReportScreenFrame {
    Q_OBJECT
public:
    explicit GstReportScreen(const StoreSession &session, QWidget *parent = nullptr);

    GstReportController *gstController() const;
    ReportTable *summaryTable() const { return m_summary; }
    ReportTable *salesRates() const { return m_salesRates; }
    ReportTable *invoices() const { return m_invoices; }
    ReportTable *purchaseRates() const { return m_purchaseRates; }
    ReportTable *purchases() const { return m_purchases; }
    ReportNoteBox *leftOutBillsNote() const;
    GstLeftOutPanel *leftOutPanel() const { return m_leftOut; }

protected:
    ReportController *makeController(ApiClient api, AuthController &auth, Clock &clock) override;
    QWidget *buildBody(const AppTheme &theme) override;
    void refreshBody() override;
    std::function<QByteArray()> pdfBuild() const override;
    std::optional<std::pair<QDateTime, QDateTime>> heldPeriod() const override;

private:
    void openInvoice(int row);
    void openPurchase(int row);

    ReportTable *m_summary = nullptr;
    ReportTable *m_salesRates = nullptr;
    ReportTable *m_invoices = nullptr;
    ReportTable *m_purchaseRates = nullptr;
    ReportTable *m_purchases = nullptr;
    GstLeftOutPanel *m_leftOut = nullptr;
};
