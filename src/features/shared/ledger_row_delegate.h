#pragma once

#include <QString>
#include <QStyledItemDelegate>

class AppTheme;

// The icons of a statement's rows, by the name the icon font knows them by.
struct LedgerIcons {
    QString charge;    // a bill or a purchase
    QString goodsBack; // a return, a credit or debit note
    QString action;    // the row's action button
};

// Paints one line of a party's statement: the charge icon (in the error colour), the goods-back
// icon or the payments icon (in the primary colour) by the line's kind, the description over the
// date and time in India, the amount over "Balance ₹…", and the action button when the line
// offers an action. A divider separates lines; a focused list's current line gets a ring.
class LedgerRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kActionButtonSize = 40;

    LedgerRowDelegate(const AppTheme &theme, LedgerIcons icons, QObject *parent = nullptr);

    // Where the action button of a row drawn in itemRect lies.
    static QRect actionButtonRect(const QRect &itemRect);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const AppTheme &m_theme;
    LedgerIcons m_icons;
    int m_rowHeight;
};
