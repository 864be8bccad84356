#pragma once

#include "features/reports/report_table_model.h"

#include <QList>
#include <QWidget>

class ReportTable;

// The two tables of the by-category-and-item reports: "By Category" over the category table,
// then 32 px below it "By Item" over the item table. An empty list shows its headings alone.
class CategoryItemTables : public QWidget {
    Q_OBJECT
public:
    CategoryItemTables(const AppTheme &theme, QList<ReportColumn> categoryColumns, QList<ReportColumn> itemColumns,
                       QWidget *parent = nullptr);

    ReportTable *categoryTable() const { return m_categories; }
    ReportTable *itemTable() const { return m_items; }

private:
    ReportTable *m_categories;
    ReportTable *m_items;
};
