#pragma once

#include <QStyledItemDelegate>

class AppTheme;

// The dense row of one account movement, painted from TransactionListModel's roles: an up arrow
// in the primary colour for money in, else a down arrow in the error colour; the amount title and
// the type subtitle; the India Standard Time date at the end; a thin divider under every row but
// the last.
class TransactionRow : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;

    explicit TransactionRow(const AppTheme &theme, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const AppTheme &m_theme;
};
