#pragma once

#include <QHash>
#include <QList>
#include <QString>

// How much of each line of one document has come back in earlier returns, by line id. document
// and line name the members that hold the document's id and the line's id.
template <typename Return, typename Line>
QHash<QString, double> returnedQuantities(const QList<Return> &returns, const QString &documentId,
                                          QString Return::*document, QString Line::*line)
{
    QHash<QString, double> returned;
    for (const Return &earlier : returns) {
        if (earlier.*document != documentId)
            continue;
        for (const Line &item : earlier.items)
            returned[item.*line] += item.quantity;
    }
    return returned;
}
