#pragma once

#include "platform/errors/app_error.h"

// A document could not be built or written: an unreadable font or image, a value that cannot
// be drawn as a barcode, a failed write.
class PdfError : public AppError {
public:
    using AppError::AppError;
};
