#pragma once

#include "features/reports/report_screen_frame.h"

#include <QList>

class GstLeftOutPanel;
class HsnSacReportController;
class ReportNoteBox;
class ReportStatTile;
class ReportSummaryCard;
class ReportTable;

// The sales summary by HSN/SAC: a warning while some sales carry no code, what the report leaves
// out and the credit notes it is net of, the period's taxable value, tax and total value, and a
// row per code.
class HsnSacReportScreen : public ReportScreenFrame {
    Q_OBJECT
public:
    explicit HsnSacReportScreen(const StoreSession &session, QWidget *parent = nullptr);

    HsnSacReportController *hsnController() const;
    ReportTable *table() const { return m_table; }
    ReportNoteBox *notSetHint() const { return m_hint; }
    const QList<ReportStatTile *> &totals() const;
    ReportNoteBox *leftOutBillsNote() const;
    GstLeftOutPanel *leftOutPanel() const { return m_leftOut; }
    ReportNoteBox *creditNotesNote() const { return m_creditNotes; }

protected:
    ReportController *makeController(ApiClient api, AuthController &auth, Clock &clock) override;
    QWidget *buildBody(const AppTheme &theme) override;
    void refreshBody() override;
    std::function<QByteArray()> pdfBuild() const override;
    std::optional<std::pair<QDateTime, QDateTime>> heldPeriod() const override;

private:
    ReportNoteBox *m_hint = nullptr;
    ReportSummaryCard *m_totals = nullptr;
    ReportTable *m_table = nullptr;
    GstLeftOutPanel *m_leftOut = nullptr;
    ReportNoteBox *m_creditNotes = nullptr;
};
