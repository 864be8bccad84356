#pragma once

#include "features/reports/report_table_model.h"

#include <QList>
#include <QWidget>

class QLabel;
class QTableView;

// A report's table, built from its column list: a bordered grid with every row on the page
// (the page scrolls, the table does not) whose columns share out the view's width and that
// scrolls sideways when its content is wider, or the empty text in its place when there are no
// rows. A table whose rows open something says so with setRowsActivatable: a click on a row, or
// Enter on the current one, then sends rowActivated.
class ReportTable : public QWidget {
    Q_OBJECT
public:
    ReportTable(const AppTheme &theme, QList<ReportColumn> columns, QString emptyText, QWidget *parent = nullptr);

    void setRows(QList<ReportRow> rows);
    void setRowsActivatable(bool activatable);

    QTableView *view() const { return m_view; }
    ReportTableModel *model() const { return m_model; }
    QLabel *emptyLabel() const { return m_empty; }

Q_SIGNALS:
    void rowActivated(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitHeight();
    void measureColumns();
    void fitColumns();

    ReportTableModel *m_model;
    QTableView *m_view;
    QLabel *m_empty;
    QList<int> m_contentWidths;
    bool m_activatable = false;
};
