#pragma once

#include <QString>

// How a member's role code is shown. Codes are compared exactly; an unknown code (a lower-case
// "owner" included) shows as itself with the person icon.
QString roleLabel(const QString &roleCode);
// The material icon's ligature name.
QString roleIcon(const QString &roleCode);
