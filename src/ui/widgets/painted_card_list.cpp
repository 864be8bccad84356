#include "ui/widgets/painted_card_list.h"

#include "ui/widgets/painted_row_keys.h"

#include <QFrame>
#include <QListView>

QListView *createPaintedCardList(const QString &name, QAbstractItemModel *model, QAbstractItemDelegate *delegate,
                                 PaintedRowActions *actions, int rowHeight, QWidget *parent)
{
    auto *list = new QListView(parent);
    list->setObjectName(name);
    list->setModel(model);
    list->setItemDelegate(delegate);
    list->setUniformItemSizes(true);
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    PaintedRowKeys::attach(list, actions);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->viewport()->setAutoFillBackground(false);
    fitPaintedCardList(list, rowHeight);
    return list;
}

void fitPaintedCardList(QListView *list, int rowHeight)
{
    list->setFixedHeight(list->model()->rowCount() * rowHeight);
}
