#include "ui/layout/store_avatar.h"

QString storeAvatarLetter(const QString &storeName)
{
    if (storeName.isEmpty())
        return QStringLiteral("?");
    // A letter outside the basic plane takes two UTF-16 units.
    const int length = storeName.at(0).isHighSurrogate() && storeName.size() > 1 ? 2 : 1;
    return storeName.left(length).toUpper();
}
