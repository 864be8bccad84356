/*
 * Combines the movement model with its painted delegate in a list that never scrolls by itself.
 * Its height is computed from the row count and renewed on each model reset, so the surrounding
 * page does the scrolling.
 */
#include "features/accounts/transaction_list_view.h"

#include "features/accounts/transaction_row.h"
#include "ui/widgets/painted_row_focus.h"

TransactionListView::TransactionListView(const AppTheme &theme, TransactionListModel::Title title, QWidget *parent)
    : QListView(parent)
    , m_model(new TransactionListModel(title, this))
{
    setModel(m_model);
    setItemDelegate(new TransactionRow(theme, this));
    // Holds because TransactionRow gives all rows the same height.
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    // One stop of the keyboard, heard on its current row; the arrows move that row.
    setFocusPolicy(Qt::TabFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    // Without this the layout would keep the height of the previous list.
    connect(m_model, &QAbstractItemModel::modelReset, this, &QWidget::updateGeometry);
    new PaintedRowFocus(this);
}

QSize TransactionListView::sizeHint() const
{
    // Three rows ask for three times kHeight; an empty list asks for no height.
    return {QListView::sizeHint().width(), m_model->rowCount() * TransactionRow::kHeight};
}

QSize TransactionListView::minimumSizeHint() const
{
    return sizeHint();
}

#include "moc_transaction_list_view.cpp"
