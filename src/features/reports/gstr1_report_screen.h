#pragma once

#include "features/reports/report_screen_frame.h"

class GstLeftOutPanel;
class Gstr1ReportController;
class ReportNoteBox;
class ReportSummaryCard;
class ReportTable;

// GSTR-1 of the chosen period as a working reference: the scope note, what it leaves out by name,
// the counts and totals, the sales to registered customers per invoice and rate, the other sales
// consolidated net of their credit notes under a note that says which, the HSN/SAC summary net of
// every credit note, and the credit notes to registered customers (CDNR) per note and rate. Rows
// open nothing.
class Gstr1ReportScreen : public ReportScreenFrame {
    Q_OBJECT
public:
    explicit Gstr1ReportScreen(const StoreSession &session, QWidget *parent = nullptr);

    Gstr1ReportController *gstr1Controller() const;
    ReportNoteBox *scopeNote() const { return m_scope; }
    ReportSummaryCard *summary() const { return m_summary; }
    ReportTable *b2b() const { return m_b2b; }
    ReportTable *b2c() const { return m_b2c; }
    ReportTable *hsnSac() const { return m_hsnSac; }
    ReportNoteBox *b2cNettingNote() const { return m_b2cNetting; }
    ReportTable *registeredCreditNotes() const { return m_registeredNotes; }
    ReportNoteBox *leftOutBillsNote() const;
    GstLeftOutPanel *leftOutPanel() const { return m_leftOut; }

protected:
    ReportController *makeController(ApiClient api, AuthController &auth, Clock &clock) override;
    QWidget *buildBody(const AppTheme &theme) override;
    void refreshBody() override;
    std::function<QByteArray()> pdfBuild() const override;
    std::optional<std::pair<QDateTime, QDateTime>> heldPeriod() const override;

private:
    ReportNoteBox *m_scope = nullptr;
    ReportSummaryCard *m_summary = nullptr;
    ReportTable *m_b2b = nullptr;
    ReportTable *m_b2c = nullptr;
    ReportNoteBox *m_b2cNetting = nullptr;
    ReportTable *m_hsnSac = nullptr;
    ReportTable *m_registeredNotes = nullptr;
    GstLeftOutPanel *m_leftOut = nullptr;
};
