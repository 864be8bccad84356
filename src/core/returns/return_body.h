#pragma once

#include "core/api/json.h"

#include <QString>

#include <optional>

// The request bodies both kinds of return send, apart from the names of their document keys.

// One returned line: the document line under lineKey, then "quantity".
Json returnedLineJson(const char *lineKey, const QString &lineId, double quantity);

// The document under documentKey, "reason", "refundMethod", "accountId" only with "ACCOUNT" and
// only when set, then "items".
Json returnBody(const char *documentKey, const QString &documentId, const QString &reason,
                const QString &refundMethod, const std::optional<QString> &accountId, Json items);
