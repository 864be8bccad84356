#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QModelIndex;

// What a painted row offers besides its look: the actions its icons (or the row itself) stand for,
// by name, so that the keyboard and screen readers reach them as the mouse does.
class PaintedRowActions {
public:
    struct Action {
        QString name;
        bool enabled = true;
    };

    virtual ~PaintedRowActions() = default;

    // The actions index offers now, in the order they are drawn; empty when it offers none.
    virtual QList<Action> rowActions(const QModelIndex &index) const = 0;
    // Runs the action at position of rowActions(index), as a click on it would.
    virtual void runRowAction(const QModelIndex &index, int position) = 0;

    // A row's accessible name: what its card shows, in the order it shows it (number, party, date,
    // amount, status), the empty parts left out.
    static QString summary(QStringList parts)
    {
        parts.removeAll(QString());
        return parts.join(QStringLiteral(", "));
    }
};
