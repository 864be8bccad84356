#pragma once

// Space around the four sides of something, in points.
struct PdfEdgeInsets {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    static constexpr PdfEdgeInsets all(double value) { return {value, value, value, value}; }
    static constexpr PdfEdgeInsets symmetric(double horizontal, double vertical)
    {
        return {horizontal, vertical, horizontal, vertical};
    }

    constexpr double horizontal() const { return left + right; }
    constexpr double vertical() const { return top + bottom; }

    friend constexpr bool operator==(const PdfEdgeInsets &, const PdfEdgeInsets &) = default;
};
