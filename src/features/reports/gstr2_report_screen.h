#pragma once

#include "features/reports/report_screen_frame.h"

class Gstr2ReportController;
class ReportNoteBox;
class ReportSummaryCard;
class ReportTable;

// GSTR-2 of the chosen period as a purchase-side reference: the scope note, the counts and
// totals with the period's input tax credit, the purchases from registered suppliers per
// purchase and rate, the others consolidated, and the HSN/SAC summary of what was bought. Rows
// open nothing.
class Gstr2ReportScreen : public ReportScreenFrame {
    Q_OBJECT
public:
    explicit Gstr2ReportScreen(const StoreSession &session, QWidget *parent = nullptr);

    Gstr2ReportController *gstr2Controller() const;
    ReportNoteBox *scopeNote() const { return m_scope; }
    ReportSummaryCard *summary() const { return m_summary; }
    ReportTable *b2b() const { return m_b2b; }
    ReportTable *unregistered() const { return m_unregistered; }
    ReportTable *hsnSac() const { return m_hsnSac; }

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
    ReportTable *m_unregistered = nullptr;
    ReportTable *m_hsnSac = nullptr;
};
