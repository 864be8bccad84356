#pragma once

#include <QStyledItemDelegate>

#include "ui/widgets/painted_row_actions.h"

class AppTheme;

// Paints one purchase of the list as a card: the supplier over phone, reference and day, and at
// the end the total over the subtotal. A click on the card, or Enter on the focused card, opens the
// purchase.
class PurchaseCardDelegate : public QStyledItemDelegate, public PaintedRowActions {
    Q_OBJECT
public:
    static constexpr int kCardHeight = 72;
    static constexpr int kCardGap = 8;

    explicit PurchaseCardDelegate(const AppTheme &theme, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    QList<PaintedRowActions::Action> rowActions(const QModelIndex &index) const override;
    void runRowAction(const QModelIndex &index, int position) override;

Q_SIGNALS:
    void opened(int row);

private:
    const AppTheme &m_theme;
};
