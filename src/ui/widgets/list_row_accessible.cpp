#include "ui/widgets/list_row_accessible.h"

#include <QLabel>

ListRowAccessible::ListRowAccessible(QWidget *row, QWidget *list)
    : QAccessibleWidget(row, QAccessible::ListItem)
    , m_list(list)
{
}

QAccessibleInterface *ListRowAccessible::parent() const
{
    return m_list ? QAccessible::queryAccessibleInterface(m_list) : QAccessibleWidget::parent();
}

QString ListRowAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return rowText(widget());
    return QAccessibleWidget::text(t);
}

QAccessible::State ListRowAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.focusable = true;
    return state;
}

QStringList ListRowAccessible::spokenLabels(const QWidget *row)
{
    QStringList parts;
    for (QLabel *label : row->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(row))
            continue;
        const QAccessibleInterface *face = QAccessible::queryAccessibleInterface(label);
        const QString text = face ? face->text(QAccessible::Name).simplified() : QString();
        if (!text.isEmpty())
            parts.append(text);
    }
    return parts;
}

QString ListRowAccessible::rowText(const QWidget *row)
{
    return spokenLabels(row).join(QStringLiteral(", "));
}
