#include "features/shared/document_card_model.h"

#include "features/shared/document_card_delegate.h"
#include "ui/widgets/painted_row_actions.h"

DocumentCardModel::DocumentCardModel(QObject *parent)
    : QStandardItemModel(0, 1, parent)
{
}

void DocumentCardModel::replaceRows(const QList<QStandardItem *> &rows)
{
    // One reset, as clear() makes, so lists keep their current row by its key; the column stays.
    beginResetModel();
    {
        const QSignalBlocker quiet(this);
        removeRows(0, rowCount());
        invisibleRootItem()->appendRows(rows);
    }
    endResetModel();
}

QVariant DocumentCardModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::AccessibleTextRole)
        return QStandardItemModel::data(index, role);
    const auto text = [&](int cardRole) { return QStandardItemModel::data(index, cardRole).toString(); };
    return PaintedRowActions::summary({text(DocumentCardDelegate::TitleRole), text(DocumentCardDelegate::SubtitleRole),
                                       text(DocumentCardDelegate::TrailingRole),
                                       text(DocumentCardDelegate::TrailingDetailRole),
                                       text(DocumentCardDelegate::ChipRole),
                                       text(DocumentCardDelegate::CheckTextRole)});
}

#include "moc_document_card_model.cpp"
