#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

class QFontMetrics;

// The products cell of a register: the names on one line of at most kTextWidth pixels, cut with
// an ellipsis, and the whole list in the cell's tooltip. Other long one-line texts (a statement's
// notes) use it with a width of their own.
class ReportProductNamesDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kTextWidth = 200;

    explicit ReportProductNamesDelegate(QObject *parent = nullptr);
    // The text cut at textWidth pixels instead.
    ReportProductNamesDelegate(int textWidth, QObject *parent);

    // What the cell holds: the names joined with ", ", or "—" when there are none.
    static QString cellText(const QStringList &names);
    // The cell's text as drawn in a cell of cellWidth pixels.
    static QString shownText(const QString &text, const QFontMetrics &metrics, int cellWidth);
    static QString shownText(const QString &text, const QFontMetrics &metrics, int cellWidth, int textWidth);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

private:
    int m_textWidth = kTextWidth;
};
