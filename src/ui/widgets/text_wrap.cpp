#include "ui/widgets/text_wrap.h"

QString withoutLoneLastWord(const QString &text)
{
    const QString trimmed = text.trimmed();
    const qsizetype space = trimmed.lastIndexOf(QLatin1Char(' '));
    if (space <= 0)
        return text;
    QString joined = text;
    joined[text.indexOf(trimmed) + space] = QChar::Nbsp;
    return joined;
}
