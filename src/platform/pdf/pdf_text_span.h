#pragma once

#include "platform/pdf/pdf_text_style.h"

#include <QString>

// A piece of rich text in one style, over the paragraph's own style.
struct PdfTextSpan {
    QString text{};
    PdfTextStyle style{};
};
