#include "platform/pdf/pdf_page_format.h"

#include <algorithm>

namespace {

constexpr double pointsPerCm = 72 / 2.54;
constexpr double pointsPerInch = 72;

} // namespace

PdfPageFormat PdfPageFormat::a4()
{
    return {21 * pointsPerCm, 29.7 * pointsPerCm, PdfEdgeInsets::all(2 * pointsPerCm)};
}

PdfPageFormat PdfPageFormat::a5()
{
    return {14.8 * pointsPerCm, 21 * pointsPerCm, PdfEdgeInsets::all(2 * pointsPerCm)};
}

PdfPageFormat PdfPageFormat::letter()
{
    return {8.5 * pointsPerInch, 11 * pointsPerInch, PdfEdgeInsets::all(pointsPerInch)};
}

PdfPageFormat PdfPageFormat::legal()
{
    return {8.5 * pointsPerInch, 14 * pointsPerInch, PdfEdgeInsets::all(pointsPerInch)};
}

PdfPageFormat PdfPageFormat::landscape() const
{
    PdfPageFormat result = *this;
    result.width = std::max(width, height);
    result.height = std::min(width, height);
    return result;
}

PdfPageFormat PdfPageFormat::withMargins(const PdfEdgeInsets &newMargins) const
{
    PdfPageFormat result = *this;
    result.margins = newMargins;
    return result;
}
