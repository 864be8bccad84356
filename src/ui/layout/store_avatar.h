#pragma once

#include <QString>

// The letter shown in a store's avatar: the name's first character in upper case, or "?".
QString storeAvatarLetter(const QString &storeName);
