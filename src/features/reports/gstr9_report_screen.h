#pragma once

#include "features/reports/report_screen_frame.h"

class GstLeftOutPanel;
class GstItcTable;
class GstTaxPaymentCard;
class Gstr9ReportController;
class ReportNoteBox;
class ReportTable;

// GSTR-9 of a financial year, the current one first, as the return's tables under its scope
// note: outward supplies, the credit availed, tax paid per head and the HSN/SAC summary of the
// year's sales. Only financial years can be chosen.
class Gstr9ReportScreen : public ReportScreenFrame {
    Q_OBJECT
public:
    explicit Gstr9ReportScreen(const StoreSession &session, QWidget *parent = nullptr);

    Gstr9ReportController *gstr9Controller() const;
    ReportTable *outwardSuppliesTable() const { return m_outward; }
    GstItcTable *itcTable() const { return m_itc; }
    GstTaxPaymentCard *taxPaidCard() const { return m_taxPaid; }
    ReportTable *hsnSacTable() const { return m_hsnSac; }
    ReportNoteBox *leftOutBillsNote() const;
    GstLeftOutPanel *leftOutPanel() const { return m_leftOut; }
    ReportNoteBox *notesNote() const { return m_notes; }
    ReportNoteBox *outwardExcessNote() const { return m_outwardExcess; }

protected:
    ReportController *makeController(ApiClient api, AuthController &auth, Clock &clock) override;
    QWidget *buildBody(const AppTheme &theme) override;
    void refreshBody() override;
    std::function<QByteArray()> pdfBuild() const override;
    std::optional<std::pair<QDateTime, QDateTime>> heldPeriod() const override;

private:
    ReportTable *m_outward = nullptr;
    GstItcTable *m_itc = nullptr;
    GstTaxPaymentCard *m_taxPaid = nullptr;
    ReportTable *m_hsnSac = nullptr;
    GstLeftOutPanel *m_leftOut = nullptr;
    ReportNoteBox *m_notes = nullptr;
    ReportNoteBox *m_outwardExcess = nullptr;
};
