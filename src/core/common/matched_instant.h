#pragma once

#include <QDateTime>

class QRegularExpressionMatch;

// The instant a date-time grammar matched, for grammars that number their groups alike: 1-3 the
// year, month and day; 4-6 the hours, minutes and seconds (0 where absent); 7 the fraction of a
// second, read to the millisecond; 8 a zone as written, 9 an offset's sign and 10-11 its hours
// and minutes. With a zone or an offset, that instant flagged UTC; with neither, the PC's local
// time. Invalid when a part is out of range.
QDateTime matchedInstant(const QRegularExpressionMatch &match);
