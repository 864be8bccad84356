#pragma once

#include <QStandardItemModel>

// The rows of a document-card list: items carrying DocumentCardDelegate's roles. A row reads to a
// screen reader as its card shows: the title, then the subtitle, trailing texts and status chip.
class DocumentCardModel : public QStandardItemModel {
    Q_OBJECT
public:
    explicit DocumentCardModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
