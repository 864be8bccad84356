#pragma once

#include <QList>
#include <QRect>
#include <QStyledItemDelegate>

#include "ui/widgets/painted_row_actions.h"

#include <optional>

class AppTheme;

// Paints one customer or supplier of a list as a card: the name, the phone and e-mail under it,
// and at the end the icon buttons ("View ledger" always; edit and delete, without tooltips, only
// for members who may manage the list). A click on an icon, or the same action run by keyboard,
// asks for it; the rest of the card does nothing. A focused list's current card gets a ring.
class PartyCardDelegate : public QStyledItemDelegate, public PaintedRowActions {
    Q_OBJECT
public:
    enum class Action { Ledger, Edit, Delete };

    static constexpr int kCardHeight = 72;
    static constexpr int kCardGap = 8;
    static constexpr int kIconButtonSize = 40;

    explicit PartyCardDelegate(const AppTheme &theme, QObject *parent = nullptr);

    // Whether the pencil and the bin are offered.
    void setCanManage(bool canManage);
    // The icon buttons a card shows, from left to right.
    QList<Action> actions() const;
    // Where action's button lies in a card drawn in itemRect; empty when the card has none.
    QRect actionRect(const QRect &itemRect, Action action) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    QList<PaintedRowActions::Action> rowActions(const QModelIndex &index) const override;
    void runRowAction(const QModelIndex &index, int position) override;
    static QString actionName(Action action);

Q_SIGNALS:
    void actionRequested(PartyCardDelegate::Action action, int row);

private:
    QRect cardRect(const QRect &itemRect) const;
    // The action whose button holds point, if any.
    std::optional<Action> actionAt(const QRect &itemRect, const QPoint &point) const;

    const AppTheme &m_theme;
    bool m_canManage = false;
};
