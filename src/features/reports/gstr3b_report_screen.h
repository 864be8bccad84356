#pragma once

#include "features/reports/report_screen_frame.h"

class GstLeftOutPanel;
class GstItcTable;
class GstTaxPaymentCard;
class Gstr3bReportController;
class ReportNoteBox;
class ReportTable;

// GSTR-3B of any period as the return's tables under its scope note: 3.1(a) outward taxable
// supplies, 3.1(c) the 0 % sales, 4 the eligible credit and 6.1 tax payable against credit per
// head, every figure in a table whose rows a screen reader hears by the return's own labels.
// Nothing in it opens anything.
class Gstr3bReportScreen : public ReportScreenFrame {
    Q_OBJECT
public:
    explicit Gstr3bReportScreen(const StoreSession &session, QWidget *parent = nullptr);

    Gstr3bReportController *gstr3bController() const;
    ReportTable *outwardTaxableTable() const { return m_outwardTaxable; }
    ReportTable *nilRatedTable() const { return m_nilRated; }
    GstItcTable *itcTable() const { return m_itc; }
    GstTaxPaymentCard *paymentCard() const { return m_payment; }
    ReportNoteBox *leftOutBillsNote() const;
    GstLeftOutPanel *leftOutPanel() const { return m_leftOut; }
    ReportNoteBox *notesNote() const { return m_notes; }
    ReportNoteBox *outwardExcessNote() const { return m_outwardExcess; }
    ReportNoteBox *nilRatedExcessNote() const { return m_nilRatedExcess; }

protected:
    ReportController *makeController(ApiClient api, AuthController &auth, Clock &clock) override;
    QWidget *buildBody(const AppTheme &theme) override;
    void refreshBody() override;
    std::function<QByteArray()> pdfBuild() const override;
    std::optional<std::pair<QDateTime, QDateTime>> heldPeriod() const override;

private:
    ReportTable *m_outwardTaxable = nullptr;
    ReportTable *m_nilRated = nullptr;
    GstItcTable *m_itc = nullptr;
    GstTaxPaymentCard *m_payment = nullptr;
    GstLeftOutPanel *m_leftOut = nullptr;
    ReportNoteBox *m_notes = nullptr;
    ReportNoteBox *m_outwardExcess = nullptr;
    ReportNoteBox *m_nilRatedExcess = nullptr;
};
