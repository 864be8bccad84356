#pragma once

#include <QList>
#include <QRect>
#include <QStyledItemDelegate>

#include <optional>

#include "ui/widgets/painted_row_actions.h"

class AppTheme;

// Paints one expense as a card: the category as title, the day, account and note under it, and
// at the end the amount and, for members who may manage expenses, the pencil and the bin. A
// click on an icon asks for its action; the bin does nothing while the row's deletion runs; the
// rest of the card does nothing.
class ExpenseCardDelegate : public QStyledItemDelegate, public PaintedRowActions {
    Q_OBJECT
public:
    enum class Action { Edit, Delete };

    static constexpr int kCardHeight = 72;
    static constexpr int kCardGap = 8;
    static constexpr int kIconButtonSize = 40;

    explicit ExpenseCardDelegate(const AppTheme &theme, QObject *parent = nullptr);

    void setCanManage(bool canManage);
    // The icon buttons a card shows, from left to right.
    QList<Action> actions() const;
    // Where action's button lies in a card drawn in itemRect; empty when the card has none.
    QRect actionRect(const QRect &itemRect, Action action) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    QList<PaintedRowActions::Action> rowActions(const QModelIndex &index) const override;
    void runRowAction(const QModelIndex &index, int position) override;

Q_SIGNALS:
    void actionRequested(ExpenseCardDelegate::Action action, int row);

private:
    QRect cardRect(const QRect &itemRect) const;
    // The right edge of what the amount may use.
    int trailingEdge(const QRect &itemRect) const;

    const AppTheme &m_theme;
    bool m_canManage = false;
};
