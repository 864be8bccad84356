#pragma once

#include <QString>

// A value for a URL query, form-encoded: a space becomes "+", ASCII letters, digits and
// - . _ ~ stay as they are, every other byte of the UTF-8 text is percent-encoded.
QString encodeQueryValue(const QString &value);

// Free text for one path segment, encoded as a URI component: ASCII letters, digits and
// - _ . ! ~ * ' ( ) stay as they are, every other byte of the UTF-8 text is percent-encoded
// (a space as %20, a slash as %2F).
QString encodePathSegment(const QString &text);
