#pragma once

#include "core/api/format_error.h"

// A download that came back as something other than the file asked for (a proxy's web page with
// status 200, say). Its message is worded for the person who asked for the file.
class UnexpectedFileError : public FormatError {
public:
    using FormatError::FormatError;
};
