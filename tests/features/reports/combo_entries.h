#pragma once

#include <QComboBox>
#include <QStringList>

// A drop-down's entries, in order, as their texts.
inline QStringList comboEntries(const QComboBox *combo)
{
    QStringList entries;
    for (int index = 0; index < combo->count(); ++index)
        entries << combo->itemText(index);
    return entries;
}
