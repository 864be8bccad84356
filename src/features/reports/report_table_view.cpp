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
    // bounded interface does not keep; the base class below does the rest of the work. A cell made
    // current as the focus comes in is announced once the table has been.
    if (!m_focusComingIn && hasFocus())
        announceCurrentCell();
    QAbstractItemView::currentChanged(current, previous);
}

void ReportTableView::focusInEvent(QFocusEvent *event)
{
    m_focusComingIn = true;
    QTableView::focusInEvent(event);
    m_focusComingIn = false;
    // The table's own focus event follows this handler: the cell is heard after it, once however
    // often the focus came in meanwhile.
    if (m_cellAnnouncementQueued)
        return;
    m_cellAnnouncementQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_cellAnnouncementQueued = false;
            if (hasFocus())
                announceCurrentCell();
        },
        Qt::QueuedConnection);
}

void ReportTableView::announceCurrentCell()
{
    const QModelIndex current = currentIndex();
    if (!QAccessible::isActive() || !current.isValid())
        return;
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface *cells = table ? table->tableInterface() : nullptr;
    if (QAccessibleInterface *cell = cells ? cells->cellAt(current.row(), current.column()) : nullptr) {
        QAccessibleEvent event(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

#include "moc_report_table_view.cpp"
