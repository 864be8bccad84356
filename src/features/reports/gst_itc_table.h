#pragma once

#include "core/reports/gst_return_figures.h"
#include "features/reports/report_table.h"

// A return's credit in one row: IGST, CGST, SGST, Cess and the back-end's "Total ITC" in bold.
class GstItcTable : public ReportTable {
    Q_OBJECT
public:
    GstItcTable(const AppTheme &theme, const QString &accessibleName, QWidget *parent = nullptr);

    void setItc(const GstReturnItc &itc);
};
