#include "ui/layout/store_avatar.h"

#include <QPainter>

QString storeAvatarLetter(const QString &storeName)
{
    if (storeName.isEmpty())
        return QStringLiteral("?");
    // A letter outside the basic plane takes two UTF-16 units.
    const int length = storeName.at(0).isHighSurrogate() && storeName.size() > 1 ? 2 : 1;
    return storeName.left(length).toUpper();
}

QPixmap letterAvatar(const QString &letter, int diameter, const QColor &fill, const QColor &ink, const QFont &font)
{
    QPixmap pixmap(diameter, diameter);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(pixmap.rect());
    p.setFont(font);
    p.setPen(ink);
    p.drawText(pixmap.rect(), Qt::AlignCenter, letter);
    return pixmap;
}
