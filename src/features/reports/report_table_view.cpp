#include "features/reports/report_table_view.h"

#include "features/reports/report_table_accessible.h"

#include <QAccessible>

ReportTableView::ReportTableView(QWidget *parent)
    : QTableView(parent)
{
    ReportTableAccessible::install();
}

void ReportTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // QTableView names the cell by its number among every cell of the table, a numbering the
    // bounded interface does not keep; the base class below does the rest of the work.
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(this);
        QAccessibleTableInterface *cells = table ? table->tableInterface() : nullptr;
        if (QAccessibleInterface *cell = cells ? cells->cellAt(current.row(), current.column()) : nullptr) {
            QAccessibleEvent event(cell, QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
        }
    }
    QAbstractItemView::currentChanged(current, previous);
}

#include "moc_report_table_view.cpp"
