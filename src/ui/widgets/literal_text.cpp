#include "ui/widgets/literal_text.h"

QString literalText(const QString &text)
{
    QString doubled = text;
    return doubled.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
