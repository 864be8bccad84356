#include "features/shared/document_card_model.h"

#include "features/shared/document_card_delegate.h"
#include "ui/widgets/painted_row_actions.h"

DocumentCardModel::DocumentCardModel(QObject *parent)
    : QStandardItemModel(parent)
{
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
