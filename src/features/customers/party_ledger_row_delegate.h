#pragma once

#include <QStyledItemDelegate>

class AppTheme;

// Paints one line of a customer's statement: the receipt icon (an invoice, in the error colour)
// or the payments icon (anything else, in the primary colour), the description over the date
// and time in India, the amount over "Balance ₹…", and the three-dot menu button when the line
// offers an action. A divider separates lines.
class PartyLedgerRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kMenuButtonSize = 40;

    explicit PartyLedgerRowDelegate(const AppTheme &theme, QObject *parent = nullptr);

    // Where the menu button of a row drawn in itemRect lies.
    static QRect menuButtonRect(const QRect &itemRect);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const AppTheme &m_theme;
    int m_rowHeight;
};
