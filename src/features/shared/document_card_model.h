#pragma once

#include <QStandardItemModel>

// The rows of a document-card list: items carrying DocumentCardDelegate's roles. A row reads to a
// screen reader as its card shows: the title, then the subtitle, trailing texts and status chip.
// It has one column, empty or not: a list view's screen-reader interface divides by the column
// count, and an emptied QStandardItemModel (clear()) has none.
class DocumentCardModel : public QStandardItemModel {
    Q_OBJECT
public:
    explicit DocumentCardModel(QObject *parent = nullptr);

    // Takes rows in place of every row there is.
    void replaceRows(const QList<QStandardItem *> &rows);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
