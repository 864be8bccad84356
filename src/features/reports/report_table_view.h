#pragma once

#include <QTableView>

// The grid of a report table. Its screen-reader interface lists only the rows in sight, so the
// current cell is announced as that cell itself rather than by its place among all the cells;
// and when the focus comes into the table, the cell is announced after the table, so that what
// is heard last is the figure under its row's name, not the table as if it kept the focus.
class ReportTableView : public QTableView {
    Q_OBJECT
public:
    explicit ReportTableView(QWidget *parent = nullptr);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void announceCurrentCell();

    bool m_focusComingIn = false;
    bool m_cellAnnouncementQueued = false;
};
