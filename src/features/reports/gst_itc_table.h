#pragma once

#include "core/reports/gst_return_figures.h"
#include "features/reports/report_table.h"

// A return's credit: IGST, CGST, SGST, Cess and the back-end's "Total ITC" in bold, in one row;
// or, with particulars, a row per line of credit named in a first column.
class GstItcTable : public ReportTable {
    Q_OBJECT
public:
    GstItcTable(const AppTheme &theme, const QString &accessibleName, bool withParticulars = false,
                QWidget *parent = nullptr);

    void setItc(const GstReturnItc &itc);
    // With particulars: each line's name and credit, the last line in bold.
    void setLines(const QList<std::pair<QString, GstReturnItc>> &lines);
};
