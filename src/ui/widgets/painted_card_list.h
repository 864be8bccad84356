#pragma once

#include <QString>

class PaintedRowActions;
class QAbstractItemDelegate;
class QAbstractItemModel;
class QListView;
class QWidget;

// A list of painted cards that does not scroll itself: as tall as its rows, each rowHeight
// high, so the page around it scrolls; the keyboard and context menu reach the rows' actions.
QListView *createPaintedCardList(const QString &name, QAbstractItemModel *model, QAbstractItemDelegate *delegate,
                                 PaintedRowActions *actions, int rowHeight, QWidget *parent);
// Makes the list as tall as its rows again, after they changed.
void fitPaintedCardList(QListView *list, int rowHeight);
