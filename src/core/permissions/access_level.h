#pragma once

#include <QString>

// A member's rights on one module, in increasing order.
enum class AccessLevel { None, View, Manage };

// "NONE", "VIEW" or "MANAGE".
QString wireName(AccessLevel level);
// "VIEW" and "MANAGE" exactly; every other text (lower case included) is none.
AccessLevel accessLevelFromWire(const QString &text);
