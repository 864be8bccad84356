#pragma once

#include <QStyledItemDelegate>

class AppTheme;

// Paints one purchase of the list as a card: the supplier over phone, reference and day, and at
// the end the total over the subtotal. A click on the card opens the purchase.
class PurchaseCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kCardHeight = 72;
    static constexpr int kCardGap = 8;

    explicit PurchaseCardDelegate(const AppTheme &theme, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

Q_SIGNALS:
    void opened(int row);

private:
    const AppTheme &m_theme;
};
