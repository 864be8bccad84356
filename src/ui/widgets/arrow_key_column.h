#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// Keyboard travel through a column of rows that are widgets of their own (search hits, store
// rows): Up and Down move the focus to the row above or below, Enter on a row presses it, and
// from the optional entry field (the search box above the rows) Down reaches the first row and
// Up on the first row goes back to the field. Hidden and disabled rows are stepped over.
class ArrowKeyColumn : public QObject {
    Q_OBJECT
public:
    explicit ArrowKeyColumn(QObject *parent);

    void setEntry(QWidget *entry);
    // The rows, top to bottom; replaces the ones set before.
    void setRows(const QList<QWidget *> &rows);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QWidget *> reachableRows() const;

    QPointer<QWidget> m_entry;
    QList<QPointer<QWidget>> m_rows;
};
