/*
 * Moves the keyboard focus through a column of widgets by filtering their key presses. setEntry()
 * and setRows() install this object as an event filter and take it off the widgets they replace;
 * the QPointers allow for widgets deleted in between. eventFilter() works out the reachable rows
 * afresh for each key it considers, so rows hidden or disabled later drop out without another
 * setRows().
 */
#include "ui/widgets/arrow_key_column.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

ArrowKeyColumn::ArrowKeyColumn(QObject *parent)
    : QObject(parent)
{
}

void ArrowKeyColumn::setEntry(QWidget *entry)
{
    if (m_entry)
        m_entry->removeEventFilter(this);
    m_entry = entry;
    if (entry)
        entry->installEventFilter(this);
}

void ArrowKeyColumn::setRows(const QList<QWidget *> &rows)
{
    for (const QPointer<QWidget> &row : std::as_const(m_rows)) {
        if (row)
            row->removeEventFilter(this);
    }
    m_rows.clear();
    for (QWidget *row : rows) {
        row->installEventFilter(this);
        m_rows.append(row);
    }
}

QList<QWidget *> ArrowKeyColumn::reachableRows() const
{
    QList<QWidget *> out;
    for (const QPointer<QWidget> &row : m_rows) {
        if (row && row->isVisible() && row->isEnabled() && row->focusPolicy() != Qt::NoFocus)
            out.append(row);
    }
    return out;
}

bool ArrowKeyColumn::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Keys on the numeric pad carry KeypadModifier, so that one is allowed; with Shift, Ctrl or
    // Alt held, the key is left to the widget.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return QObject::eventFilter(watched, event);
    const QList<QWidget *> rows = reachableRows();
    if (watched == m_entry) {
        if (key->key() == Qt::Key_Down && !rows.isEmpty()) {
            rows.first()->setFocus(Qt::TabFocusReason);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    const qsizetype at = rows.indexOf(static_cast<QWidget *>(watched));
    if (at < 0)
        return QObject::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_Down:
        if (at + 1 < rows.size())
            rows.at(at + 1)->setFocus(Qt::TabFocusReason);
        // Swallowed on the last row too, so the focus stays there and the row never sees the key.
        return true;
    case Qt::Key_Up:
        if (at > 0)
            rows.at(at - 1)->setFocus(Qt::BacktabFocusReason);
        else if (m_entry && m_entry->isVisible())
            m_entry->setFocus(Qt::BacktabFocusReason);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto *button = qobject_cast<QAbstractButton *>(watched)) {
            button->click();
            return true;
        }
        return QObject::eventFilter(watched, event);
    default:
        return QObject::eventFilter(watched, event);
    }
}

#include "moc_arrow_key_column.cpp"
