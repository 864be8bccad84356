#pragma once

#include <QByteArray>

// What every request offers in Accept-Encoding. Asking ourselves keeps Qt from decompressing on
// its own, which takes a cut gzip stream for a whole one.
QByteArray acceptedContentCodings();

// The body undone from the Content-Encoding the server applied (codings listed in the order they
// were applied; "identity" and no header leave the body as it is). A stream that is cut short,
// corrupt or followed by stray bytes, a coding that was not offered, or a decoded body above
// maxBytes raises NetworkError. An empty body stays empty.
QByteArray decodeContentCoding(const QByteArray &contentEncoding, const QByteArray &body, qsizetype maxBytes);
