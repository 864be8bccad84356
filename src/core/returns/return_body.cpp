#include "core/returns/return_body.h"

Json returnedLineJson(const char *lineKey, const QString &lineId, double quantity)
{
    return Json{{lineKey, toJson(lineId)}, {"quantity", quantity}};
}

Json returnBody(const char *documentKey, const QString &documentId, const QString &reason,
                const QString &refundMethod, const std::optional<QString> &accountId, Json items)
{
    Json body{{documentKey, toJson(documentId)}, {"reason", toJson(reason)}, {"refundMethod", toJson(refundMethod)}};
    if (refundMethod == QLatin1String("ACCOUNT") && accountId)
        body["accountId"] = toJson(*accountId);
    body["items"] = std::move(items);
    return body;
}
