#pragma once

#include <QList>
#include <QtGlobal>

// The rows of a list whose route answers with a bare array: all of them, counted.
template <typename Item>
struct ItemPage {
    QList<Item> items;
    qint64 total = 0;

    static ItemPage of(QList<Item> items)
    {
        const qint64 count = items.size();
        return ItemPage{std::move(items), count};
    }
};
