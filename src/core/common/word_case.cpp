#include "core/common/word_case.h"

QString capitalized(const QString &word)
{
    return word.left(1).toUpper() + word.mid(1);
}
