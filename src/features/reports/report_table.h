#pragma once

#include "features/reports/report_table_model.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QTableView;

// A report's table, built from its column list: a bordered grid whose columns share out the
// view's width, whose long texts are cut, then its headers elided, before a figure goes out of
// sight, and that scrolls sideways when its content is wider still (a figure at the edge then
// shows whole or not at all), or the empty text in its place
// when there are no rows. Every row is on the page (the page scrolls, the table does not) unless
// there are more than the page shows at once: then the table is as tall as the page and scrolls
// its rows under a header that stays in sight, with its sideways scroll bar in reach.
// A table whose rows open something says so with setRowsActivatable: a click on a row, or
// Enter on the current one, then sends rowActivated.
//
// By keyboard the table is one Tab stop; arrows move the current cell, which carries the focus
// mark, Home and End go to the row's first and last cell, Ctrl+Home and Ctrl+End to the table's.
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
    // The page the table scrolls in, watched so the table follows its height.
    void findPage();
    void measureColumns();
    void fitColumns();

    ReportTableModel *m_model;
    QTableView *m_view;
    QLabel *m_empty;
    // Each column's width for its header and cells, and for its cells alone.
    QList<int> m_contentWidths;
    QList<int> m_bodyWidths;
    // The viewport of the page's scroll area; only its identity and height are read, so a page
    // going away (its viewport's last events reach the filter) is never touched as a scroll area.
    QPointer<QObject> m_pageViewport;
    bool m_activatable = false;
};
