#pragma once

#include "ui/widgets/painted_row_actions.h"

#include <QObject>
#include <QPointer>

class QAbstractItemView;
class QColor;
class QKeyEvent;
class QMenu;
class QModelIndex;
class QPainter;
class QPoint;
class QRectF;
class QStyleOptionViewItem;

// Keyboard and context menu for a list of painted rows: the list takes the focus, the arrows move
// its current row, Enter runs the row's only action or lists its actions, and the context-menu
// key, Shift+F10 or a right click list them in a menu of named entries. A key that moves onto the
// last row of a list that then loads its next page moves on to the first row of that page.
class PaintedRowKeys : public QObject {
    Q_OBJECT
public:
    // Lives as long as view; actions must outlive it too.
    static PaintedRowKeys *attach(QAbstractItemView *view, PaintedRowActions *actions);

    // The menu last opened, while it shows.
    QMenu *menu() const;
    // Lists row's actions in a menu at globalPos; null when it offers none.
    QMenu *openMenu(const QModelIndex &row, const QPoint &globalPos);

    // The ring around the current row of a focused list, drawn by the rows' delegates.
    static void paintFocusRing(QPainter *painter, const QStyleOptionViewItem &option, const QRectF &shape,
                               qreal radius, const QColor &color);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PaintedRowKeys(QAbstractItemView *view, PaintedRowActions *actions);

    bool onKey(const QKeyEvent &key);
    void onCurrentChanged(const QModelIndex &current);
    void onRowsAdded();
    QPoint belowRow(const QModelIndex &row) const;

    QAbstractItemView *m_view;
    PaintedRowActions *m_actions;
    QPointer<QMenu> m_menu;
    // The row count when a key moved onto the last row, until more rows come.
    int m_awaitingFrom = -1;
    bool m_byMouse = false;
    bool m_placing = false;
};
