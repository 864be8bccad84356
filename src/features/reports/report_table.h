#pragma once

#include "features/reports/report_table_model.h"

#include <QWidget>

class QLabel;
class QTableView;

// A report's table, built from its column list: a bordered grid with every row on the page
// (the page scrolls, the table does not) that scrolls sideways when wider than the view, or the
// empty text in its place when there are no rows.
class ReportTable : public QWidget {
    Q_OBJECT
public:
    ReportTable(const AppTheme &theme, QList<ReportColumn> columns, QString emptyText, QWidget *parent = nullptr);

    void setRows(QList<ReportRow> rows);

    QTableView *view() const { return m_view; }
    ReportTableModel *model() const { return m_model; }
    QLabel *emptyLabel() const { return m_empty; }

private:
    void fitHeight();

    ReportTableModel *m_model;
    QTableView *m_view;
    QLabel *m_empty;
};
