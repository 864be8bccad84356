#pragma once

#include <QString>

// Joins the last two words with a no-break space, so a wrapped paragraph never ends with
// one word alone on its last line. Text of one word comes back as it was.
QString withoutLoneLastWord(const QString &text);
