#pragma once

#include "core/api/http_response.h"
#include "core/api/json.h"

#include <QString>

// The body as text, decoded by the charset that the reply's Content-Type names: a known
// charset as named, application/json without one as UTF-8, anything else as Latin-1.
// Decoding is strict: malformed bytes raise FormatError. A byte-order mark is kept.
QString decodeBodyText(const HttpResponse &response);

// The body text, decoded as above, parsed as JSON; FormatError when it is not JSON.
Json decodeBodyJson(const HttpResponse &response);
