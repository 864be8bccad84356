/*
 * Fixes the status at 409 and keeps the current record.
 */
#include "core/api/stale_record_error.h"

StaleRecordError::StaleRecordError(QString message, Json current)
    : ApiException(std::move(message), 409)
    , m_current(std::move(current))
{
}
