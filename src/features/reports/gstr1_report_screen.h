#pragma once

#include "features/reports/report_screen_frame.h"

class GstLeftOutPanel;
class Gstr1ReportController;
class ReportNoteBox;
class ReportSummaryCard;
class ReportTable;

// GSTR-1 of the chosen period as a working reference: the scope note, what it leaves out by name,
// the counts and totals, the sales to registered customers per invoice and rate, the other sales
// consolidated, the HSN/SAC summary net of the credit notes, and the credit notes per note and
// rate, those to registered customers (CDNR) apart from the others (CDNUR). Rows open nothing.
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
    ReportTable *registeredCreditNotes() const { return m_registeredNotes; }
    ReportTable *otherCreditNotes() const { return m_otherNotes; }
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
    ReportTable *m_hsnSac = nullptr;
    ReportTable *m_registeredNotes = nullptr;
    ReportTable *m_otherNotes = nullptr;
    GstLeftOutPanel *m_leftOut = nullptr;
};
