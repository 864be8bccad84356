#pragma once

#include "core/reports/gst_left_out_bills.h"

#include <QWidget>

#include <optional>

class AppTheme;
class ReportNoteBox;
class ReportTable;

// What a GST report leaves out of the sales register: the sentence, and under it a table that
// names each bill and credit note left out (number, date, customer, why, value). Hidden while
// the reply does not say; the table is hidden while it names none.
class GstLeftOutPanel : public QWidget {
    Q_OBJECT
public:
    // above and below: the gaps the panel keeps around itself, which go with it when it hides.
    GstLeftOutPanel(const AppTheme &theme, int above, int below, QWidget *parent = nullptr);

    void setLeftOut(const std::optional<GstLeftOutBills> &leftOut);

    ReportNoteBox *note() const { return m_note; }
    ReportTable *documents() const { return m_documents; }

private:
    ReportNoteBox *m_note;
    ReportTable *m_documents;
};
