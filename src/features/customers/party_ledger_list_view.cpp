#include "features/customers/party_ledger_list_view.h"

#include "features/customers/party_ledger_list_model.h"
#include "features/customers/party_ledger_row_delegate.h"

#include <QMouseEvent>

#include <utility>

PartyLedgerListView::PartyLedgerListView(const AppTheme &theme, QWidget *parent)
    : QListView(parent)
    , m_model(new PartyLedgerListModel(this))
{
    setModel(m_model);
    setItemDelegate(new PartyLedgerRowDelegate(theme, this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
}

QRect PartyLedgerListView::menuButtonRect(int row) const
{
    const QModelIndex index = m_model->index(row);
    if (!index.data(PartyLedgerListModel::HasActionsRole).toBool())
        return {};
    return PartyLedgerRowDelegate::menuButtonRect(visualRect(index));
}

int PartyLedgerListView::menuRowAt(const QPoint &point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() && menuButtonRect(index.row()).contains(point) ? index.row() : -1;
}

void PartyLedgerListView::mousePressEvent(QMouseEvent *event)
{
    m_pressedMenuRow = event->button() == Qt::LeftButton ? menuRowAt(event->position().toPoint()) : -1;
    if (m_pressedMenuRow < 0)
        event->ignore(); // the sheet drags
}

void PartyLedgerListView::mouseMoveEvent(QMouseEvent *event)
{
    event->ignore();
}

void PartyLedgerListView::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = std::exchange(m_pressedMenuRow, -1);
    if (pressed < 0 || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (menuRowAt(event->position().toPoint()) == pressed)
        Q_EMIT menuRequested(pressed);
}

void PartyLedgerListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->ignore();
}
