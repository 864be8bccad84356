#pragma once

#include "ui/widgets/painted_row_actions.h"

#include <QStyledItemDelegate>

class AppTheme;
class QListView;

// Paints one document of the register as a card: a tinted circle with the kind's icon, the
// number over the party and date, the amount over the kind's label, and a printer button, or a
// small turning ring in its place while the document's PDF is being made. Only the button acts;
// the keyboard reaches it as the row's "Print" action, which a busy row does not offer.
class InvoiceDocumentDelegate : public QStyledItemDelegate, public PaintedRowActions {
    Q_OBJECT
public:
    static constexpr int cardHeight = 72;
    static constexpr int cardGap = 8;

    explicit InvoiceDocumentDelegate(const AppTheme &theme, QObject *parent = nullptr);

    // A list as tall as its cards, for a page that scrolls around it.
    static QListView *createList(QAbstractItemModel *model, InvoiceDocumentDelegate *delegate, QWidget *parent);
    static void fitHeight(QListView *list);

    // Where a card drawn in itemRect has its printer button.
    static QRect printButtonRect(const QRect &itemRect);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    QList<Action> rowActions(const QModelIndex &index) const override;
    void runRowAction(const QModelIndex &index, int position) override;

Q_SIGNALS:
    void printRequested(int row);

private:
    const AppTheme &m_theme;
};
