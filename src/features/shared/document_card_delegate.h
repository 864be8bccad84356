#pragma once

#include <QStyledItemDelegate>

#include "ui/widgets/painted_row_actions.h"

class AppTheme;
class QListView;

// Paints one document of a list as a card: a title over a subtitle and, at the end, either a
// text over a smaller one, a status chip, or a check mark. A click on the card, or Enter on the
// focused card, opens it. Used by the challan and return lists and the invoice finder, over a
// DocumentCardModel.
class DocumentCardDelegate : public QStyledItemDelegate, public PaintedRowActions {
    Q_OBJECT
public:
    enum Role {
        TitleRole = Qt::DisplayRole,
        SubtitleRole = Qt::UserRole + 1,
        TrailingRole,       // "₹250.00"
        TrailingDetailRole, // under the trailing text
        ChipRole,           // a status chip's text, in place of the trailing texts
        CheckRole,          // true: a filled check mark in place of everything trailing
        CheckTextRole,      // what the check mark stands for, read out in its place
    };

    static constexpr int kCardHeight = 68;
    static constexpr int kCardGap = 8;

    explicit DocumentCardDelegate(const AppTheme &theme, QObject *parent = nullptr);

    // A list that does not scroll itself: as tall as its cards, the page around it scrolls.
    static QListView *createList(const QString &name, QAbstractItemModel *model, DocumentCardDelegate *delegate,
                                 QWidget *parent);
    static void fitHeight(QListView *list);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    QList<Action> rowActions(const QModelIndex &index) const override;
    void runRowAction(const QModelIndex &index, int position) override;

Q_SIGNALS:
    void opened(int row);

private:
    const AppTheme &m_theme;
};
