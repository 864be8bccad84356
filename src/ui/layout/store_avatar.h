#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

// The letter shown in a store's avatar: the name's first character in upper case, or "?".
QString storeAvatarLetter(const QString &storeName);

// A filled circle of the given diameter with a letter centred in it.
QPixmap letterAvatar(const QString &letter, int diameter, const QColor &fill, const QColor &ink, const QFont &font);
