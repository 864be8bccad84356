#pragma once

#include <QString>
#include <QStyledItemDelegate>

class AppTheme;

// Paints one line of a party's statement: the charge icon (a bill or purchase, in the error
// colour) or the payments icon (anything else, in the primary colour), the description over the
// date and time in India, the amount over "Balance ₹…", and the action button when the line
// offers an action. A divider separates lines; a focused list's current line gets a ring.
class LedgerRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kActionButtonSize = 40;

    LedgerRowDelegate(const AppTheme &theme, QString chargeIcon, QString actionIcon, QObject *parent = nullptr);

    // Where the action button of a row drawn in itemRect lies.
    static QRect actionButtonRect(const QRect &itemRect);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const AppTheme &m_theme;
    QString m_chargeIcon;
    QString m_actionIcon;
    int m_rowHeight;
};
