#include "features/shared/ledger_list_view.h"

#include "features/shared/ledger_list_model.h"
#include "features/shared/ledger_row_delegate.h"

#include <QMouseEvent>

#include <utility>

LedgerListView::LedgerListView(const AppTheme &theme, LedgerListModel *model, const LedgerIcons &icons,
                               QWidget *parent)
    : QListView(parent)
    , m_model(model)
{
    m_model->setParent(this);
    setModel(m_model);
    setItemDelegate(new LedgerRowDelegate(theme, icons, this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
}

QRect LedgerListView::actionButtonRect(int row) const
{
    const QModelIndex index = m_model->index(row);
    if (!index.data(LedgerListModel::HasActionsRole).toBool())
        return {};
    return LedgerRowDelegate::actionButtonRect(visualRect(index));
}

int LedgerListView::actionRowAt(const QPoint &point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() && actionButtonRect(index.row()).contains(point) ? index.row() : -1;
}

void LedgerListView::mousePressEvent(QMouseEvent *event)
{
    m_pressedActionRow = event->button() == Qt::LeftButton ? actionRowAt(event->position().toPoint()) : -1;
    if (m_pressedActionRow < 0)
        event->ignore(); // the sheet drags
}

void LedgerListView::mouseMoveEvent(QMouseEvent *event)
{
    event->ignore();
}

void LedgerListView::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = std::exchange(m_pressedActionRow, -1);
    if (pressed < 0 || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (actionRowAt(event->position().toPoint()) == pressed)
        Q_EMIT actionRequested(pressed);
}

void LedgerListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->ignore();
}

#include "moc_ledger_list_view.cpp"
