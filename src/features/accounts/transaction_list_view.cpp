#include "features/accounts/transaction_list_view.h"

#include "features/accounts/transaction_row.h"

TransactionListView::TransactionListView(const AppTheme &theme, TransactionListModel::Title title, QWidget *parent)
    : QListView(parent)
    , m_model(new TransactionListModel(title, this))
{
    setModel(m_model);
    setItemDelegate(new TransactionRow(theme, this));
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    connect(m_model, &QAbstractItemModel::modelReset, this, &QWidget::updateGeometry);
}

QSize TransactionListView::sizeHint() const
{
    return {QListView::sizeHint().width(), m_model->rowCount() * TransactionRow::kHeight};
}

QSize TransactionListView::minimumSizeHint() const
{
    return sizeHint();
}

#include "moc_transaction_list_view.cpp"
