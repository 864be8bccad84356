#pragma once

#include <QString>

// A file name built from data (a party's name, a document number) made safe to offer in a save
// dialog or to write: path separators, the characters Windows reserves (\ / : * ? " < > |),
// control characters and the bidirectional overrides that can disguise an extension become "_";
// dots and spaces are trimmed at both ends; the result holds at most 120 characters and at most
// 240 bytes of UTF-8, so an extension still fits the 255-byte limit of common file systems; a
// name that Windows keeps for a device (CON, NUL, COM1, …) gets a "_" appended. Pass the name
// without its extension. When nothing is left, the fallback is returned as given.
QString safeFileName(const QString &text, const QString &fallback);
