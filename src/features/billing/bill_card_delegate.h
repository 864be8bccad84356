#pragma once

#include <QColor>
#include <QRect>
#include <QStyledItemDelegate>

#include "ui/widgets/painted_row_actions.h"

class AppTheme;

// Paints one bill of the list as a card: a checkbox, the invoice number over the customer, day
// and creator, and at the end the total, what is still due and the payment-status pill. A click
// on the checkbox's area toggles the bill's selection; a click anywhere else opens it. The keyboard
// reaches both as the card's actions.
class BillCardDelegate : public QStyledItemDelegate, public PaintedRowActions {
    Q_OBJECT
public:
    static constexpr int kCardHeight = 76;
    static constexpr int kCardGap = 8;
    static constexpr int kCheckboxHitSize = 40;

    explicit BillCardDelegate(const AppTheme &theme, QObject *parent = nullptr);

    // The checkbox's hit area in a card drawn in itemRect.
    QRect checkboxRect(const QRect &itemRect) const;

    // The pill's colour for a payment status.
    QColor statusColor(const QString &status) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    QList<PaintedRowActions::Action> rowActions(const QModelIndex &index) const override;
    void runRowAction(const QModelIndex &index, int position) override;

Q_SIGNALS:
    void selectionToggled(int row);
    void opened(int row);

private:
    QRect cardRect(const QRect &itemRect) const;

    const AppTheme &m_theme;
};
