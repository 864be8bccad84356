#pragma once

#include <QTableView>

// The grid of a report table. Its screen-reader interface lists only the rows in sight, so the
// current cell is announced as that cell itself rather than by its place among all the cells.
// The focus comes to the table's stand-in (PaintedRowFocus), heard as the current cell.
class ReportTableView : public QTableView {
    Q_OBJECT
public:
    explicit ReportTableView(QWidget *parent = nullptr);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
};
