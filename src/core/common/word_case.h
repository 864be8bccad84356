#pragma once

#include <QString>

// The word with its first letter in upper case, as a noun starts a title or an object name.
QString capitalized(const QString &word);
