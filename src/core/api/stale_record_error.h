#pragma once

#include "core/api/api_exception.h"
#include "core/api/json.h"

// An edit the back-end refused (409) because its record changed since the version the edit was
// read with: someone else saved it meanwhile, or a payment was recorded against it. Carries the
// record as it now stands, for the form to offer in place of what it was opened with.
class StaleRecordError : public ApiException {
public:
    StaleRecordError(QString message, Json current);

    // The record as the back-end holds it now, with its version.
    const Json &current() const { return m_current; }

private:
    Json m_current;
};
