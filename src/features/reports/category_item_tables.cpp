#include "features/reports/category_item_tables.h"

#include "features/reports/report_section_heading.h"
#include "features/reports/report_table.h"

#include <QTableView>
#include <QVBoxLayout>

CategoryItemTables::CategoryItemTables(const AppTheme &theme, QList<ReportColumn> categoryColumns,
                                       QList<ReportColumn> itemColumns, QWidget *parent)
    : QWidget(parent)
    , m_categories(new ReportTable(theme, std::move(categoryColumns), QString(), this))
    , m_items(new ReportTable(theme, std::move(itemColumns), QString(), this))
{
    m_categories->setObjectName(QStringLiteral("categoryTable"));
    m_categories->view()->setAccessibleName(QStringLiteral("By category"));
    m_items->setObjectName(QStringLiteral("itemTable"));
    m_items->view()->setAccessibleName(QStringLiteral("By item"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    addReportSectionHeading(column, theme, QStringLiteral("By Category"), QString(), 8, this);
    column->addWidget(m_categories);
    column->addSpacing(32);
    addReportSectionHeading(column, theme, QStringLiteral("By Item"), QString(), 8, this);
    column->addWidget(m_items);
}

#include "moc_category_item_tables.cpp"
