#pragma once

#include "ui/theme/app_theme.h"
#include "ui/widgets/painted_row_actions.h"
#include "features/products/product_list_model.h"

#include <QStyledItemDelegate>

// Paints a ProductListModel row as a product card: name and badges over the SKU, HSN/SAC and
// category line on the left; price over stock on the right; then the card's icon buttons.
// A click on a button, or the same action run by keyboard, emits actionTriggered; the delete button
// does nothing while its deletion runs. A focused list's current card gets a ring.
class ProductCardDelegate : public QStyledItemDelegate, public PaintedRowActions {
    Q_OBJECT
public:
    static constexpr int kCardHeight = 76;
    static constexpr int kCardGap = 8;
    static constexpr int kPadding = 16;
    static constexpr int kButtonSize = 36;
    static constexpr int kButtonSpacing = 4;

    explicit ProductCardDelegate(const AppTheme &theme, QObject *parent = nullptr);

    // Where action's button lies for a row drawn in itemRect; empty when the row has no such button.
    QRect actionRect(const QRect &itemRect, const QModelIndex &index, ProductCardAction action) const;
    static QString actionToolTip(ProductCardAction action);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    QList<Action> rowActions(const QModelIndex &index) const override;
    void runRowAction(const QModelIndex &index, int position) override;

Q_SIGNALS:
    void actionTriggered(const QModelIndex &index, ProductCardAction action);

private:
    static QList<ProductCardAction> actionsOf(const QModelIndex &index);
    std::optional<ProductCardAction> actionAt(const QRect &itemRect, const QModelIndex &index, const QPoint &pos) const;
    void paintBadge(QPainter *painter, const QRect &rect, const QString &text, const QColor &color) const;
    QColor badgeColor(ProductBadge badge) const;
    int badgeWidth(const QString &text) const;

    AppTheme m_theme;
};
